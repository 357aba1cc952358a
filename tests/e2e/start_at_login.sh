#!/usr/bin/env bash
# "Start at Login" and the minimised start it asks for, in the real program
# under Xvfb with openbox, each desktop on a private session bus of its own,
# with the program's copy in a directory whose name holds a space, quotes, a
# dollar sign, backquotes and a backslash, and its home directory in the
# test's:
# - status-notifier: a StatusNotifierItem tray (fake_desktop). The item's
#   menu shows "Start at Login" unticked; clicking it writes
#   ~/.config/autostart/<id>.desktop, which desktop-file-validate passes
#   without a word, and ticks it; clicking again removes it and unticks it.
#   Written again, the entry started as GLib's launcher starts it (gio
#   launch) runs this copy with --minimized: with "Minimize to tray" the
#   icon registers and the window never shows, until the host's activation
#   brings it back.
# - xembed: trayer. From the keyboard, F10 opens the window's menu, whose
#   "Start at Login" writes the entry under XDG_CONFIG_HOME; started from
#   it, the icon docks and the window never shows; with "Minimize to tray"
#   off it goes on the taskbar instead, minimised.
# - no-tray: "Minimize to tray" on, but no tray. Started with --minimized,
#   the window stays off the screen while a tray may still come, then is
#   minimised on the taskbar; a second start with --minimized leaves it so
#   and exits 0.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary fake app_id

readonly copy_name='it'"'"'s "Tidewick" at $HOME `date` back\slash'

# start_minimized DIR [VARIABLE=VALUE...]: start_program with --minimized.
start_minimized() {
  local dir=$1
  shift
  (cd / && exec env "$@" "$dir/TidewickReporter" --minimized) >>"$dir/output.log" 2>&1 &
  pid=$!
}

# launched_copy DIR: prints the running program whose executable is the
# copy in DIR, once there is one.
launched_copy() {
  local process
  for process in /proc/[0-9]*; do
    [ "$(readlink "$process/exe" 2>/dev/null)" = "$1/TidewickReporter" ] && { echo "${process#/proc/}"; return 0; }
  done
  return 1
}

# launch_entry ENTRY DIR [VARIABLE=VALUE...]: the entry started the way a
# GLib-based session starts it, with those variables and the output added
# to DIR/output.log; sets pid to the copy of the program in DIR that it
# started.
launch_entry() {
  local entry=$1 dir=$2
  shift 2
  (cd / && exec env "$@" gio launch "$entry") >>"$dir/output.log" 2>&1 ||
    { fail "gio launch $entry: $(tail -n 3 "$dir/output.log")"; return 1; }
  wait_until 20 launched_copy "$dir" >/dev/null || { fail "starting $entry ran no copy of the program in $dir"; return 1; }
  pid=$(launched_copy "$dir")
  [ "$(tr '\0' '\n' <"/proc/$pid/cmdline")" = "$dir/TidewickReporter"$'\n'--minimized ] ||
    fail "the entry started '$(tr '\0' '|' <"/proc/$pid/cmdline")', expected this copy with --minimized"
}

# off_screen_until SECONDS WHAT COMMAND...: polls COMMAND until it is true,
# for up to SECONDS, while the main window of the program in $pid must
# never come on the screen; a failed check, WHAT naming the moment, when it
# does or COMMAND stays false.
off_screen_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$(($(microseconds) + seconds * 1000000))
  while :; do
    if program_windows "$pid" >/dev/null; then
      fail "$what: the window came on the screen"
      return 1
    fi
    "$@" >/dev/null && return 0
    [ "$(microseconds)" -lt "$deadline" ] || break
    sleep 0.05
  done
  fail "$what: not $* within $seconds s"
  return 1
}

# stays_off_screen SECONDS WHAT: the main window of the program in $pid
# does not come on the screen for SECONDS.
stays_off_screen() {
  local deadline=$(($(microseconds) + $1 * 1000000))
  while [ "$(microseconds)" -lt "$deadline" ]; do
    if program_windows "$pid" >/dev/null; then
      fail "$2: the window came on the screen"
      return 1
    fi
    sleep 0.05
  done
}

# items_registered COUNT: the tray host has seen COUNT items register.
items_registered() { [ "$(grep -c '^item' "$work/desktop.log")" -ge "$1" ]; }

# main_window_of PID: the program's main window, on the screen or not.
main_window_of() { xdotool search --all --pid "$1" --name '^TidewickReporter$' 2>/dev/null | head -n1 | grep .; }

# ended_by_itself SECONDS WHAT: the program in $pid, which is no child of
# this shell, is gone within SECONDS.
ended_by_itself() { wait_while "$1" kill -0 "$pid" 2>/dev/null || fail "$2: the program still runs"; }

# tick: the state of the item's "Start at Login", as the host shows it.
tick() { "$fake" menu 2>/dev/null | awk -F'\t' '$1 == "entry" && $3 == "Start at Login" { print $4 }'; }

# validates ENTRY: desktop-file-validate passes it without a word.
validates() {
  local said
  said=$(desktop-file-validate "$1" 2>&1) && [ -z "$said" ] || fail "desktop-file-validate $1: $said"
}

# only_the_entry DIRECTORY: the autostart directory holds the entry alone,
# no temporary beside it.
only_the_entry() {
  [ "$(ls -A "$1")" = "$app_id.desktop" ] || fail "the autostart directory holds: $(ls -A "$1" | tr '\n' ' ')"
}

status_notifier() {
  start_fake_desktop "$fake" --tray || { fail "fake_desktop did not start: $(cat "$work/desktop.log")"; return; }
  local home="$work/home" dir="$work/$copy_name"
  local entry="$home/.config/autostart/$app_id.desktop" environment=(HOME="$home" XDG_CONFIG_HOME=)
  mkdir -p "$home"
  program_copy "$dir"
  write_settings "$dir" MinToTray=1 WindowX=100 WindowY=50
  open_program "$dir" "${environment[@]}" || return
  wait_until 10 grep -q '^item' "$work/desktop.log" || { fail "no tray item registered"; return; }

  [ "$(tick)" = off ] || fail "before any click the menu shows Start at Login '$(tick)', expected off"
  "$fake" click "Start at Login" >/dev/null || fail "the item's menu has no Start at Login to click"
  wait_until 10 test -f "$entry" || { fail "Start at Login wrote no $entry"; return; }
  validates "$entry"
  grep -qx 'Name=TidewickReporter' "$entry" || fail "the entry names another program: $(cat "$entry")"
  only_the_entry "$home/.config/autostart"
  [ "$(tick)" = on ] || fail "with the entry written the menu shows Start at Login '$(tick)', expected on"

  "$fake" click "Start at Login" >/dev/null || fail "could not click Start at Login again"
  wait_while 10 test -e "$entry" || fail "a second Start at Login left $entry"
  [ "$(tick)" = off ] || fail "with the entry removed the menu shows Start at Login '$(tick)', expected off"

  "$fake" click "Start at Login" >/dev/null || fail "could not click Start at Login a third time"
  wait_until 10 test -f "$entry" || { fail "Start at Login did not write the entry again"; return; }
  "$fake" click Quit >/dev/null || fail "could not click Quit"
  ends_by_itself 30 "Quit" || return
  wait_until 10 grep -q '^gone' "$work/desktop.log" || fail "the item stayed registered after Quit"

  launch_entry "$entry" "$dir" "${environment[@]}" || return
  off_screen_until 20 "started at login, waiting for its tray item" items_registered 2 || return
  stays_off_screen 3 "started at login, in the tray" || return

  "$fake" activate >/dev/null || fail "the host could not activate the item"
  window=$(main_window "$pid") || { fail "the host's activation brought no window"; return; }
  wait_until 10 shown || fail "the host's activation left the window '$(window_state "$window")', expected it shown"
  "$fake" click Quit >/dev/null || fail "could not click Quit"
  ended_by_itself 30 "Quit after a start at login"
}

xembed() {
  start_tray || { fail "trayer did not start"; return; }
  local config="$work/config" dir="$work/$copy_name"
  local entry="$config/autostart/$app_id.desktop" environment=(HOME="$work/home" XDG_CONFIG_HOME="$work/config")
  program_copy "$dir"
  write_settings "$dir" MinToTray=1 WindowX=100 WindowY=50
  open_focused "$dir" "${environment[@]}" || return

  # The window's menu opens on its first entry; the third is Start at Login.
  xdotool key F10
  wait_until 5 popup_menu "$pid" >/dev/null || { fail "F10 opened no menu"; return; }
  xdotool key Down Down Return
  wait_until 10 test -f "$entry" || { fail "Start at Login from the window's menu wrote no $entry"; return; }
  validates "$entry"
  only_the_entry "$config/autostart"
  stop_program "the first run"

  launch_entry "$entry" "$dir" "${environment[@]}" || return
  off_screen_until 20 "started at login, waiting for its icon to dock" tray_icon "$pid" || return
  stays_off_screen 3 "started at login, in the tray" || return
  kill -TERM "$pid"
  ended_by_itself 30 "SIGTERM"

  # Without "Minimize to tray" the icon is not wanted: on the taskbar.
  write_settings "$dir" MinToTray=0 WindowX=100 WindowY=50
  launch_entry "$entry" "$dir" "${environment[@]}" || return
  off_screen_until 20 "started at login without Minimize to tray" main_window_of "$pid" || return
  window=$(main_window_of "$pid")
  off_screen_until 20 "started at login without Minimize to tray" iconic ||
    echo "  the window is '$(window_state "$window")'"
  ! tray_icon "$pid" >/dev/null || fail "without Minimize to tray an icon docked"
  kill -TERM "$pid"
  ended_by_itself 30 "SIGTERM"
}

no_tray() {
  local dir="$work/$copy_name" environment=(HOME="$work/home")
  program_copy "$dir"
  write_settings "$dir" MinToTray=1 WindowX=100 WindowY=50
  start_minimized "$dir" "${environment[@]}"
  # Far less than the time a tray is waited for.
  stays_off_screen 3 "no tray, while a tray may still come" || return
  off_screen_until 30 "no tray" main_window_of "$pid" || return
  window=$(main_window_of "$pid")
  off_screen_until 30 "no tray, once no tray came" iconic || { echo "  the window is '$(window_state "$window")'"; return; }

  local first=$pid
  start_minimized "$dir" "${environment[@]}"
  await_end "$pid" 20
  [ "$exit_status" = 0 ] || fail "a second start with --minimized ended with '$exit_status', expected 0"
  pid=$first
  sleep 1
  iconic || fail "a second start with --minimized left the window '$(window_state "$window")', expected Iconic"
  stop_program "no tray"
  [ "$exit_status" = 0 ] || tail -n 20 "$dir/output.log"
}

run_case() {
  case $1 in
    status-notifier) status_notifier ;;
    xembed) xembed ;;
    no-tray) no_tray ;;
  esac
}

run_on_private_bus run_case status-notifier xembed no-tray
