# Sourced by end-to-end scripts that run the program on a private session
# bus: the script runs again inside dbus-run-session, on the display of its
# first run, with fake_desktop as the desktop's side of the bus and the
# accessibility bus beside it.

# run_on_private_bus CHECKS [CASE...]: the script's checks, each run on a
# session bus of its own; ends the script. The first run starts an X
# session and runs the script again inside dbus-run-session, with its own
# arguments, once for each CASE (once when none is given); that run calls
# the function CHECKS with its case. A run that fails counts as a failed
# check.
run_on_private_bus() {
  local checks=$1 bus_case
  shift
  if [ -n "${TIDEWICK_E2E_BUS_CASE:-}" ]; then
    "$checks" "$TIDEWICK_E2E_BUS_CASE"
    finish
  fi
  start_x_session
  for bus_case in "${@:-all}"; do
    [ $# -eq 0 ] || echo "--- $bus_case"
    TIDEWICK_E2E_BUS_CASE=$bus_case dbus-run-session -- "$0" "${script_arguments[@]}" ||
      failures=$((failures + 1))
  done
  finish
}

# start_fake_desktop FAKE OPTION...: fake_desktop serving the desktop's side
# of the bus with those options, its log in $work/desktop.log; sets fake_pid
# and returns once it is ready.
start_fake_desktop() {
  "$1" serve "${@:2}" >"$work/desktop.log" 2>&1 &
  fake_pid=$!
  wait_until 10 grep -qs '^ready$' "$work/desktop.log"
}

# start_accessibility_bus: the accessibility bus, up before the program so
# that it registers there.
start_accessibility_bus() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
}

# accessible_objects: the program as a screen reader sees it, an object a
# line (see atspi_dump.py).
accessible_objects() { /usr/bin/python3 "$support/atspi_dump.py" TidewickReporter 2>/dev/null; }
