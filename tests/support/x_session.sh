# Sourced by end-to-end scripts: starts Xvfb on a free display with openbox,
# exports DISPLAY, and stops both on exit.
start_x_session() {
  local displayfile
  displayfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$displayfile" ] && break
    sleep 0.1
  done
  [ -s "$displayfile" ] || { echo "Xvfb did not start"; return 1; }
  export DISPLAY=":$(head -n1 "$displayfile")"
  rm -f "$displayfile"
  openbox >/dev/null 2>&1 &
  OPENBOX_PID=$!
  trap stop_x_session EXIT
}

stop_x_session() {
  kill "${OPENBOX_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
  wait 2>/dev/null || true
}
