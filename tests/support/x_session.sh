# Sourced by end-to-end scripts: starts Xvfb on a free display with openbox
# and exports DISPLAY; stop_x_session stops them. start_tray adds a system
# tray.

# start_x_session [WIDTHxHEIGHT]: the screen size defaults to 1280x1024.
start_x_session() {
  local displayfile size=${1:-1280x1024}
  displayfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$displayfile" ] && break
    sleep 0.1
  done
  [ -s "$displayfile" ] || { echo "Xvfb did not start"; return 1; }
  export DISPLAY=":$(head -n1 "$displayfile")"
  rm -f "$displayfile"
  # A desktop session bus outside this display could offer the program a
  # tray of its own; the program must find only the tray of this session.
  unset DBUS_SESSION_BUS_ADDRESS
  start_window_manager
}

# start_window_manager: openbox on $DISPLAY; returns once it names itself on
# the root window (30 s at most). A window mapped while openbox is still
# taking over the screen can stay unmapped for good, and a test run without
# a window manager fails in ways that hide the cause, so one that has ended
# is started again and one that never comes up ends the test with its own
# output.
start_window_manager() {
  OPENBOX_LOG=$(mktemp)
  for _ in $(seq 300); do
    if [ -z "${OPENBOX_PID:-}" ] || ! kill -0 "$OPENBOX_PID" 2>/dev/null; then
      openbox >>"$OPENBOX_LOG" 2>&1 &
      OPENBOX_PID=$!
    fi
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "openbox did not take the screen within 30 s: $(tail -n 3 "$OPENBOX_LOG" | tr '\n' ' ')"
  return 1
}

# report_window_manager: after failures, says whether openbox had gone, since
# every check of a window's state or frame fails without it.
report_window_manager() {
  [ -n "${OPENBOX_PID:-}" ] || return 0
  kill -0 "$OPENBOX_PID" 2>/dev/null && return 0
  echo "openbox ended during the test: $(tail -n 3 "$OPENBOX_LOG" | tr '\n' ' ')"
}

# start_tray: trayer along the bottom edge, icons packed to the right;
# returns once its panel is on the screen (30 s at most). On a loaded
# machine trayer can give up before the window manager is ready, so one
# that has ended is started again.
start_tray() {
  for _ in $(seq 300); do
    if [ -z "${TRAYER_PID:-}" ] || ! kill -0 "$TRAYER_PID" 2>/dev/null; then
      trayer --edge bottom --align right --widthtype request --height 24 >/dev/null 2>&1 &
      TRAYER_PID=$!
    fi
    tray_panel >/dev/null && return 0
    sleep 0.1
  done
  echo "trayer did not put its panel on the screen"
  return 1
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
