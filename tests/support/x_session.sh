# Sourced by end-to-end scripts: starts Xvfb on a free display with openbox
# and exports DISPLAY; stop_x_session stops them. start_tray adds a system
# tray.

# start_x_session [WIDTHxHEIGHT]: the screen size defaults to 1280x1024.
# Xvfb left to pick a free display (-displayfd) takes no lock and goes by
# the sockets it can open, and a network namespace of the test's own hides
# the abstract ones of the servers beside it, so scripts side by side would
# share a display number and the socket in /tmp/.X11-unix. Given a number,
# Xvfb takes that display's lock file in /tmp, which every namespace sees,
# and ends at once when another server holds it: so the numbers are tried
# in turn.
start_x_session() {
  local size=${1:-1280x1024} display
  for display in $(seq 0 199); do
    [ ! -e "/tmp/.X$display-lock" ] || continue
    Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    wait_until 30 x_server_ready_or_ended "$display"
    if x_server_ready "$display"; then
      export DISPLAY=":$display"
      # A desktop session bus outside this display could offer the program
      # a tray of its own; the program must find only the tray of this
      # session.
      unset DBUS_SESSION_BUS_ADDRESS
      start_window_manager
      return
    fi
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  done
  echo "Xvfb did not start"
  return 1
}

# x_server_ready DISPLAY: true once the Xvfb in $XVFB_PID holds the
# display's lock and answers there.
x_server_ready() {
  [ "$(tr -d ' \n' <"/tmp/.X$1-lock" 2>/dev/null)" = "$XVFB_PID" ] && xprop -display ":$1" -root >/dev/null 2>&1
}
x_server_ready_or_ended() { x_server_ready "$1" || ! kill -0 "$XVFB_PID" 2>/dev/null; }

# start_window_manager: openbox on $DISPLAY; returns once it names itself on
# the root window (30 s at most). A window mapped while openbox is still
# taking over the screen can stay unmapped for good, and a test run without
# a window manager fails in ways that hide the cause, so one that has ended
# is started again and one that never comes up ends the test with its own
# output.
start_window_manager() {
  OPENBOX_LOG=$(mktemp)
  start_until_ready OPENBOX_PID "$OPENBOX_LOG" window_manager_named openbox && return 0
  echo "openbox did not take the screen within 30 s: $(openbox_output)"
  return 1
}

# window_manager_named: true once a window manager names itself on the root
# window.
window_manager_named() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# openbox_output: the last lines openbox printed, on one line.
openbox_output() { tail -n 3 "$OPENBOX_LOG" | tr '\n' ' '; }

# report_window_manager: after failures, says whether openbox had gone, since
# every check of a window's state or frame fails without it.
report_window_manager() {
  [ -n "${OPENBOX_PID:-}" ] || return 0
  kill -0 "$OPENBOX_PID" 2>/dev/null && return 0
  echo "openbox ended during the test: $(openbox_output)"
}

# start_tray: trayer along the bottom edge, icons packed to the right;
# returns once its panel is on the screen (30 s at most). On a loaded
# machine trayer can give up before the window manager is ready, so one
# that has ended is started again.
start_tray() {
  start_until_ready TRAYER_PID /dev/null tray_panel trayer --edge bottom --align right --widthtype request --height 24 &&
    return 0
  echo "trayer did not put its panel on the screen"
  return 1
}

# start_until_ready PID_VARIABLE LOG READY COMMAND...: COMMAND in the
# background, its output added to LOG, started again whenever it has ended,
# until READY is true (30 s at most); PID_VARIABLE holds its process.
start_until_ready() { wait_until 30 started_and_ready "$@"; }

# started_and_ready PID_VARIABLE LOG READY COMMAND...: one look of
# start_until_ready.
started_and_ready() {
  local pid_variable=$1 log=$2 ready=$3
  shift 3
  if ! kill -0 "${!pid_variable:-}" 2>/dev/null; then
    "$@" >>"$log" 2>&1 &
    printf -v "$pid_variable" '%s' "$!"
  fi
  "$ready" >/dev/null
}

# tray_panel: prints the window of trayer's panel, where docked icons live.
tray_panel() {
  local window
  for window in $(xdotool search --onlyvisible --class '^trayer$' 2>/dev/null); do
    if xprop -id "$window" WM_CLASS 2>/dev/null | grep -q '= "panel", "trayer"$'; then
      echo "$window"
      return 0
    fi
  done
  return 1
}

# stop_x_session: ends the tray, the window manager and the X server, those
# that were started.
stop_x_session() {
  kill ${TRAYER_PID:+"$TRAYER_PID"} "${OPENBOX_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -f "${OPENBOX_LOG:-}"
}

# stop_server: ends the process in $server_pid, if any, and waits for it,
# so its port is free for the next one.
stop_server() {
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  [ -z "$server_pid" ] || wait "$server_pid" 2>/dev/null || true
  server_pid=""
}
