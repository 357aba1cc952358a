#!/usr/bin/env bash
# The real program on desktops that offer their tray and their notices over
# D-Bus, each on a private session bus of its own (dbus-run-session) with
# fake_desktop playing the desktop's side, under Xvfb with openbox and no
# XEmbed tray:
# - status-notifier: a StatusNotifierWatcher with a host and a notification
#   service (KDE Plasma, LXQt, GNOME with AppIndicator). The window's icon
#   registers as an item with the tip "TidewickReporter" and a menu of four
#   entries; minimising hides the window; one batch of new headlines gives
#   one Notify with the whole first headline and "and 1 more"; a click on
#   that notice brings the window back, a click on another one does not;
#   so does the host's Activate; the menu's Quit ends the program with both
#   files written.
# - notifications-only: no tray (GNOME without extensions). Minimising
#   leaves the window iconic; one batch gives one Notify, and a click on it
#   brings the window back.
# - nothing: neither. The window stays iconic, the batch shows nothing and
#   the program runs on.
# The news site serves a page without links until the window is minimised,
# then one page with two new links for ever: exactly one batch.
set -euo pipefail
binary=$1 server=$2 fake=$3 port=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/x_session.sh"
. "$here/../support/program_run.sh"
. "$here/../support/news_pages.sh"

# How many requests get the page without links: the window has to be up
# and minimised by then.
readonly quiet_requests=12
# Longer than a balloon's 64 bytes, which notices from the service are not
# cut to.
readonly lead_headline='Tidewick harbour board approves the long-awaited dredging plan€ again'
readonly menu_entries=$'Show TidewickReporter\nCheck Now\nOptions…\nQuit'
work="" pid="" fake_pid="" server_pid=""

# run_scenario NAME: one desktop, on the private bus this script was
# started on.
run_scenario() {
  local scenario=$1 dir
  work=$(mktemp -d)
  trap 'kill ${pid:-} ${fake_pid:-} ${server_pid:-} 2>/dev/null; rm -rf "$work"' EXIT

  news_page >"$work/quiet.html"
  news_page "<a href=\"/lead.html\">$lead_headline</a>" '<a href="/second.html">Second new headline</a>' >"$work/news.html"
  start_page_server "$server" "$port" "$quiet_requests" "$work/requests.log" "$work/quiet.html" "$work/news.html" ||
    { fail "$scenario: the news site did not start"; return; }

  local options=()
  case $scenario in
    status-notifier) options=(--tray --notifications) ;;
    notifications-only) options=(--notifications) ;;
  esac
  : >"$work/desktop.log"
  if [ ${#options[@]} -gt 0 ]; then
    "$fake" serve "${options[@]}" >"$work/desktop.log" 2>&1 &
    fake_pid=$!
    wait_until 10 grep -qs '^ready$' "$work/desktop.log" || { fail "$scenario: fake_desktop did not start: $(cat "$work/desktop.log")"; return; }
  fi

  dir="$work/program"
  mkdir "$dir"
  cp "$binary" "$dir/"
  printf 'ArchiveImediate=1\r\nArchiveTime=4\r\nArchiveUnits=1\r\nAutoArchive=1\r\nMinToTray=1\r\nRefreshTime=0\r\nRefreshUnits=0\r\nWindowX=100\r\nWindowY=50\r\n' >"$dir/tw.bin"
  (cd / && exec "$dir/TidewickReporter") >"$dir/output.log" 2>&1 &
  pid=$!
  window=$(main_window "$pid") || { fail "$scenario: the main window did not appear: $(tr '\n' ' ' <"$dir/output.log")"; return; }

  if [ "$scenario" = status-notifier ]; then
    wait_until 10 grep -q '^item' "$work/desktop.log" ||
      fail "status-notifier: the window's tray icon registered no item with the watcher"
    check_menu_and_tip
  fi

  if [ "$scenario" = status-notifier ]; then
    xdotool windowminimize "$window"
    wait_until 10 withdrawn ||
      fail "status-notifier: minimising left the window '$(window_state "$window")', expected it hidden in the tray"
  else
    minimise_to_taskbar "$scenario"
  fi
  local requests
  requests=$(front_page_requests "$work/requests.log")
  [ "$requests" -lt "$quiet_requests" ] ||
    fail "$scenario: the new links were served before the window was minimised ($requests requests); the check needs a less busy machine"

  # The batch comes one request after the quiet pages; two more passes show
  # that it stays one notice.
  front_requests_past() { [ "$(front_page_requests "$work/requests.log")" -ge "$1" ]; }
  wait_until 40 front_requests_past $((quiet_requests + 3)) || fail "$scenario: the program stopped asking for the page"
  sleep 1
  kill -0 "$pid" 2>/dev/null || { fail "$scenario: the program ended after the new links arrived: $(tail -n 40 "$dir/output.log")"; pid=""; return; }

  if [ "$scenario" != nothing ]; then
    local notices
    notices=$(grep -c '^notify' "$work/desktop.log" || true)
    [ "$notices" = 1 ] || fail "$scenario: $notices notices for one batch of new headlines, expected 1: $(cat "$work/desktop.log")"
    # The whole headline, the rest counted on a line of its own, and the
    # action that a click on the notice invokes.
    local expected
    expected=$(printf 'notify\tTidewickReporter\tdialog-information\tNew Tidewick Headline\t%s\\nand 1 more\tdefault,Show\t10000' "$lead_headline")
    grep -qxF "$expected" "$work/desktop.log" ||
      fail "$scenario: the notice was '$(grep '^notify' "$work/desktop.log" | tr '\t' '|')', expected '$(tr '\t' '|' <<<"$expected")'"
  fi
  iconic || withdrawn || fail "$scenario: the notice changed the window to '$(window_state "$window")'"
  # The notice is the desktop's to show; the program draws no balloon of
  # its own.
  ! balloon "$pid" >/dev/null || fail "$scenario: the program drew a balloon window of its own"

  if [ "$scenario" != nothing ]; then
    "$fake" click-notice other || fail "$scenario: the service could not report a click"
    sleep 1
    iconic || withdrawn || fail "$scenario: a click on a notice not the program's changed the window to '$(window_state "$window")'"
    "$fake" click-notice last || fail "$scenario: the service could not report a click"
    wait_until 10 shown || fail "$scenario: a click on the notice left the window '$(window_state "$window")', expected it shown"
  fi

  if [ "$scenario" = status-notifier ]; then
    xdotool windowminimize "$window"
    wait_until 10 withdrawn || fail "status-notifier: minimising again left the window '$(window_state "$window")'"
    local activated
    activated=$("$fake" activate 2>&1) || fail "status-notifier: the host could not activate the item: $activated"
    # The item is the program's own, with its name as the title.
    [[ $activated == activated$'\t'*$'\t'TidewickReporter ]] ||
      fail "status-notifier: the host activated '$(tr '\t' '|' <<<"$activated")', expected the item titled TidewickReporter"
    wait_until 10 shown || fail "status-notifier: the host's activation left the window '$(window_state "$window")', expected it shown"
    frame_at 100 50 || fail "status-notifier: restored at $(frame_origin "$window"), expected where it was: 100 50"
    quit_from_menu
  else
    if [ "$scenario" = nothing ]; then
      xdotool windowactivate "$window" 2>/dev/null || true
      wait_until 10 shown || fail "$scenario: the taskbar's restore did not bring the window back: '$(window_state "$window")'"
    fi
    end_with_signal "$pid" TERM
    pid=""
    [ "$exit_status" = 0 ] || fail "$scenario: the program ended after SIGTERM with '$exit_status', expected 0: $(tail -n 40 "$dir/output.log")"
  fi
  tr '\t' '|' <"$work/desktop.log" | sed 's/^/  desktop: /'
}

# The item names a real menu, as a host reads it on a right-click, with the
# four entries in order; its tip starts with the program's name.
check_menu_and_tip() {
  local menu tip
  menu=$("$fake" menu 2>&1) || fail "status-notifier: the host could not read the item's menu: $menu"
  grep -q $'^menu\t.*\t/' <<<"$menu" && ! grep -q NO_DBUSMENU <<<"$menu" ||
    fail "status-notifier: the item names no menu: $(tr '\t\n' '| ' <<<"$menu")"
  [ "$(sed -n 's/^entry\t[0-9]*\t//p' <<<"$menu")" = "$menu_entries" ] ||
    fail "status-notifier: the menu's entries are '$(tr '\t\n' '| ' <<<"$menu")', expected '$(tr '\n' '|' <<<"$menu_entries")'"
  tip=$("$fake" tooltip 2>&1) || fail "status-notifier: the host could not read the item's tip: $tip"
  [[ $tip == tooltip$'\t'*$'\t'TidewickReporter$'\t'* || $tip == tooltip$'\t'*$'\t'TidewickReporter\\n* ]] ||
    fail "status-notifier: the item's tip is '$(tr '\t' '|' <<<"$tip")', expected it to start with TidewickReporter"
}

# The menu's Quit ends the program as closing the window does: exit status
# 0, and both files written on the way out.
quit_from_menu() {
  touch "$work/before-quit"
  sleep 1
  local clicked
  clicked=$("$fake" click Quit 2>&1) || fail "status-notifier: the host could not click Quit: $clicked"
  if ! wait_while 30 kill -0 "$pid" 2>/dev/null; then
    fail "status-notifier: the program still runs 30 s after Quit"
    kill -KILL "$pid" 2>/dev/null || true
    pid=""
    return
  fi
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" = 0 ] || fail "status-notifier: the program ended after Quit with '$status', expected 0: $(tail -n 40 "$dir/output.log")"
  local file
  for file in tw.bin archive.tw; do
    [ "$dir/$file" -nt "$work/before-quit" ] || fail "status-notifier: Quit did not write $file"
  done
}

if [ $# -ge 5 ]; then
  # Inside dbus-run-session, on the display of the outer run.
  run_scenario "$5"
  finish
fi

start_x_session
for scenario in status-notifier notifications-only nothing; do
  echo "--- $scenario"
  dbus-run-session -- "$0" "$binary" "$server" "$fake" "$port" "$scenario" || failures=$((failures + 1))
done
finish
