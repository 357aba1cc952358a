# Sourced by end-to-end scripts: a copy of the program with its settings,
# starting it and ending it, and reading its windows from the X server.
# The process is one started by the calling shell itself, so that its exit
# status can be collected.

# program_copy DIR: DIR, made here, with a copy of the program in $binary
# and of the HTTP client module beside it.
program_copy() {
  mkdir -p "$1"
  cp "$binary" "$(dirname "$binary")/tidewick-http.so" "$1/"
}

# write_settings DIR [KEY=VALUE...]: a tw.bin in DIR with the nine settings
# a first run writes (as $TIDEWICK_FIRST_RUN_SETTINGS, the build's
# first_run_settings, prints them), with the value given here for each of
# those keys, and the lines of other keys (filters, say) after them; each
# line ends with CR LF.
write_settings() {
  local dir=$1 given i found lines first_run
  mapfile -t lines < <("${TIDEWICK_FIRST_RUN_SETTINGS:?is unset: it names the first_run_settings program of the build}" | tr -d '\r')
  first_run=${#lines[@]}
  [ "$first_run" -eq 9 ] || { echo "first_run_settings printed $first_run lines, not the nine settings" >&2; return 1; }
  shift
  for given in "$@"; do
    found=""
    for ((i = 0; i < first_run; i++)); do
      if [ "${lines[i]%%=*}" = "${given%%=*}" ]; then
        lines[i]=$given
        found=1
      fi
    done
    [ -n "$found" ] || lines+=("$given")
  done
  printf '%s\r\n' "${lines[@]}" >"$dir/tw.bin"
}

# files_beside DIR: prints the names in DIR other than the program, its HTTP
# client module, tw.bin, archive.tw and current.tw, one a line.
files_beside() { (cd "$1" && ls -A | grep -v -x -e TidewickReporter -e tidewick-http.so -e tw.bin -e archive.tw -e current.tw || true); }

# start_program DIR [VARIABLE=VALUE...]: starts the copy of the program in
# DIR from the root directory, with those variables set and its output
# added to DIR/output.log; sets pid.
start_program() { start_program_logged "$1/output.log" "$@"; }

# start_program_logged LOG DIR [VARIABLE=VALUE...]: start_program with the
# output added to LOG, for a directory that must hold nothing else.
start_program_logged() {
  local log=$1 dir=$2
  shift 2
  (cd / && exec env "$@" "$dir/TidewickReporter") >>"$log" 2>&1 &
  pid=$!
}

# open_program DIR [VARIABLE=VALUE...]: start_program, then sets window to
# the main window once it is on the screen; false, with a failed check that
# shows the program's output, when it does not come.
open_program() {
  start_program "$@"
  window=$(main_window "$pid") || {
    fail "no main window from $1/TidewickReporter: $(tr '\n' ' ' <"$1/output.log")"
    return 1
  }
}

# start_wrapped LOG COMMAND...: COMMAND (runuser, say) started from the
# root directory to start the program, with the output in LOG; sets runner
# to COMMAND's process and pid to the program's, once there is one (false
# when there is none).
start_wrapped() {
  local log=$1
  shift
  (cd / && exec "$@") >"$log" 2>&1 &
  runner=$!
  pid=$(child_of "$runner")
}

# end_wrapped: SIGTERM to the program that start_wrapped started, which
# must end within 30 s; then collects $runner.
end_wrapped() {
  kill -TERM "$pid"
  wait_while 30 kill -0 "$pid" 2>/dev/null || fail "the program did not end after SIGTERM"
  wait "$runner" 2>/dev/null || true
}

# child_of PROCESS: prints the process that PROCESS (runuser, say) started
# for the program, once there is one (10 s at most).
child_of() {
  local child
  for _ in $(seq 100); do
    child=$(pgrep -P "$1" || true)
    [ -n "$child" ] && { echo "$child"; return 0; }
    sleep 0.1
  done
  return 1
}

# end_with_signal PID SIGNAL: sends the signal and waits for the process
# to end, as await_end PID 30 does.
end_with_signal() {
  kill -"$2" "$1"
  await_end "$1" 30
}

# await_end PID SECONDS: waits up to SECONDS for the process to end. Sets
# exit_status to its exit status, or to "still running" when it had to be
# killed.
await_end() {
  local pid=$1
  if ! wait_while "$2" kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    exit_status="still running"
    return 0
  fi
  exit_status=0
  wait "$pid" || exit_status=$?
}

# kill_program: SIGKILL to the program in $pid, then collects it.
kill_program() {
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# stop_program [WHAT]: SIGTERM to the program in $pid, which must end with
# exit status 0; WHAT names the case in a failure.
stop_program() {
  end_with_signal "$pid" TERM
  [ "$exit_status" = 0 ] || fail "${1:+$1: }the program ended after SIGTERM with '$exit_status', expected 0"
}

# ends_by_itself SECONDS WHAT: the program in $pid must end on its own
# within SECONDS with exit status 0; WHAT, what ought to end it, names a
# failure. False when it had to be killed.
ends_by_itself() {
  await_end "$pid" "$1"
  if [ "$exit_status" = "still running" ]; then
    fail "the program still ran $1 s after $2"
    return 1
  fi
  [ "$exit_status" = 0 ] || fail "the program ended with '$exit_status' after $2, expected 0"
}

# running: true while the program in $pid runs.
running() { kill -0 "$pid" 2>/dev/null; }

# still_running WHAT: running, and a failed check when not; WHAT names the
# moment.
still_running() {
  running && return 0
  fail "$1: the program ended"
  return 1
}

# What the X server and the window manager say about the program's windows.
# Window ids are printed as xdotool prints them (decimal).

# main_window PID: prints the main window once it is on the screen (30 s at
# most). Its id stays the same while it is hidden in the tray. Each look is
# a search of its own: one that meets a window going away as it reads it
# ends with an X error.
main_window() { wait_until 30 main_window_now "$1"; }
main_window_now() {
  xdotool search --all --onlyvisible --pid "$1" --name '^TidewickReporter$' 2>/dev/null | head -n1 | grep .
}

# frame_geometry WINDOW: prints "x y width height" of the window with the
# window manager's frame around it.
frame_geometry() {
  local info extents left right top bottom x y width height
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/^ *Width: *//p' <<<"$info")
  height=$(sed -n 's/^ *Height: *//p' <<<"$info")
  echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}

# frame_origin WINDOW: prints "x y", the top-left corner of the frame.
frame_origin() {
  local geometry
  geometry=$(frame_geometry "$1") || return 1
  echo "${geometry% * *}"
}

# window_state WINDOW: "Normal" or "Iconic" as the window manager marks a
# managed window, "Withdrawn" once the program has taken it off the screen.
window_state() {
  local state
  state=$(xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: *//p')
  echo "${state:-Withdrawn}"
}

# is_viewable WINDOW: true while the window is mapped and all its
# ancestors are.
is_viewable() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# The state of the program's main window, the one in $window: frame_at X Y,
# withdrawn (hidden in the tray), iconic (minimised on the taskbar), shown.
frame_at() { [ "$(frame_origin "$window")" = "$1 $2" ]; }
withdrawn() { ! is_viewable "$window" && [ "$(window_state "$window")" = Withdrawn ]; }
iconic() { [ "$(window_state "$window")" = Iconic ]; }
shown() { is_viewable "$window" && [ "$(window_state "$window")" = Normal ] &&
  ! xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }

# minimise_to_taskbar WHAT: minimises the window in $window and checks that
# it stays iconic, on the taskbar; WHAT names the case in a failure.
minimise_to_taskbar() {
  xdotool windowminimize "$window"
  if wait_until 10 iconic; then
    # Hiding would follow right after the window became iconic; give it
    # the time to show.
    sleep 2
    iconic || fail "$1: the minimised window became '$(window_state "$window")', expected Iconic"
  else
    fail "$1: minimising gave '$(window_state "$window")', expected Iconic"
  fi
}

# tray_icon PID: prints the program's icon when it is docked in the tray
# panel (see start_tray).
tray_icon() {
  local panel window
  panel=$(tray_panel) || return 1
  for window in $(xdotool search --all --pid "$1" --classname '^TidewickReporter$' 2>/dev/null); do
    if xwininfo -tree -id "$panel" | grep -q "^ *$(printf '0x%x' "$window") "; then
      echo "$window"
      return 0
    fi
  done
  return 1
}

# balloon PID: prints the program's balloon while one is on the screen.
# Without a notification service Qt draws it as a tooltip window.
balloon() {
  local window
  for window in $(xdotool search --all --onlyvisible --pid "$1" --classname '^TidewickReporter$' 2>/dev/null); do
    if xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP; then
      echo "$window"
      return 0
    fi
  done
  return 1
}

# popup_menu PID: prints a menu of the program's while one is on the
# screen: a window of its own that the window manager does not frame,
# other than its tray icon.
popup_menu() {
  local icon candidate
  icon=$(tray_icon "$1") || icon=""
  for candidate in $(xdotool search --all --onlyvisible --pid "$1" 2>/dev/null); do
    [ "$candidate" != "$icon" ] && xwininfo -id "$candidate" | grep -q 'Override Redirect State: yes' &&
      { echo "$candidate"; return 0; }
  done
  return 1
}

# program_windows PID [TITLE]: the program's windows on the screen titled
# TITLE, the program's name when not given, one a line; false when there is
# none.
program_windows() {
  xdotool search --all --onlyvisible --pid "$1" --name "^${2:-TidewickReporter}\$" 2>/dev/null
}

# program_window PID TITLE: prints the first of them.
program_window() { program_windows "$1" "$2" | head -n1 | grep .; }

# options_dialog PID: prints the options dialog while it is on the screen.
options_dialog() { program_window "$1" 'TidewickReporter Options'; }

# client_size WINDOW: prints "width height" of the window's client area.
client_size() { xwininfo -id "$1" | sed -n 's/^ *\(Width\|Height\): *//p' | paste -sd ' '; }

# framed WINDOW: true once the window manager has put a frame around the
# window and states its size.
framed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =; }

# text_rows WINDOW X Y WIDTH HEIGHT: how many pixel rows of the area, in
# the window's client coordinates, carry dark text.
text_rows() {
  import -window "$1" -crop "${4}x${5}+${2}+${3}" +repage png:- 2>/dev/null |
    convert - -colorspace gray -negate -threshold 50% -scale '1x!' -threshold 1% -format '%[fx:round(mean*h)]' info:
}

# capture_steady "X Y WIDTH HEIGHT" FILE: a picture of the screen area,
# taken once two looks a moment apart agree, so that nothing is caught half
# painted; false when the area kept changing.
capture_steady() {
  local x y width height looks status=1
  read -r x y width height <<<"$1"
  looks=$(mktemp -d)
  for _ in $(seq 20); do
    import -window root -crop "${width}x${height}+${x}+${y}" +repage "$looks/a.png"
    sleep 0.3
    import -window root -crop "${width}x${height}+${x}+${y}" +repage "$looks/b.png"
    if [ "$(compare -metric AE "$looks/a.png" "$looks/b.png" null: 2>&1)" = 0 ]; then
      mv "$looks/b.png" "$2"
      status=0
      break
    fi
  done
  rm -rf "$looks"
  return "$status"
}

# microseconds: the time of day in microseconds.
microseconds() { echo "${EPOCHREALTIME//[!0-9]/}"; }

# wait_until SECONDS COMMAND...: true once COMMAND succeeds, polling every
# tenth of a second; COMMAND runs a last time when the seconds are up,
# however long each run takes.
wait_until() {
  local deadline=$(($(microseconds) + $1 * 1000000))
  shift
  while [ "$(microseconds)" -lt "$deadline" ]; do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# check_now_until SECONDS COMMAND...: presses F5 in the focused window about
# once a second until COMMAND succeeds. A check that ended less than ten
# seconds before answers F5 without a fetch, so a fresh one may take that
# long.
check_now_until() {
  local seconds=$1
  shift
  wait_until "$seconds" press_check_now_then "$@"
}
press_check_now_then() {
  xdotool key F5
  sleep 1
  "$@"
}

# wait_while SECONDS COMMAND...: true once COMMAND fails.
wait_while() {
  local deadline=$(($(microseconds) + $1 * 1000000))
  shift
  while [ "$(microseconds)" -lt "$deadline" ]; do
    "$@" || return 0
    sleep 0.1
  done
  ! "$@"
}

# The checks of an end-to-end script: fail records a failed check and goes
# on; finish ends the script with the outcome.
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
  if [ -n "$failure_shots" ] && [ ! -e "$failure_shots-$step_name.png" ] &&
    import -window root "$failure_shots-$step_name.png" 2>/dev/null; then
    echo "the screen as it was: $failure_shots-$step_name.png"
  fi
}

# require COMMAND...: runs a check that later ones build on, and that
# reports its own failure; the script ends here when it fails.
require() { "$@" || finish; }

# screenshot_failures DIR NAME: from here on the first failed check of each
# step leaves a picture of the whole screen in DIR/NAME-STEP.png, where
# STEP is the name last given with `step`. Pictures of an earlier run go.
failure_shots="" step_name=start
screenshot_failures() {
  mkdir -p "$1"
  failure_shots="$1/$2"
  rm -f "$failure_shots"-*.png
}
step() { step_name=$1; }
finish() {
  if [ "$failures" -ne 0 ]; then
    report_window_manager
    echo "$failures failed"
    exit 1
  fi
  echo "e2e: all checks passed"
  exit 0
}
