# Sourced by end-to-end scripts that run the program on a private session
# bus: the script runs again inside dbus-run-session, on the display of its
# first run, with fake_desktop as the desktop's side of the bus and the
# accessibility bus beside it. A private system bus, with fake_system as
# NetworkManager and logind, can go beside them.

# run_on_private_bus CHECKS [CASE...]: the script's checks, each run on a
# session bus of its own; ends the script. The first run starts an X
# session and runs the script again inside dbus-run-session, with its own
# arguments, once for each CASE (once when none is given); that run calls
# the function CHECKS with its case. A run that fails counts as a failed
# check. The runs have a runtime directory of the script's own: the
# accessibility bus puts its socket there, named after the display, and the
# user's one would be shared with the scripts that run beside this one,
# whose buses could end with a display of the same number just gone.
run_on_private_bus() {
  local checks=$1 bus_case
  shift
  if [ -n "${TIDEWICK_E2E_BUS_CASE:-}" ]; then
    "$checks" "$TIDEWICK_E2E_BUS_CASE"
    finish
  fi
  start_x_session
  mkdir -m 0700 "$work/runtime"
  for bus_case in "${@:-all}"; do
    [ $# -eq 0 ] || echo "--- $bus_case"
    TIDEWICK_E2E_BUS_CASE=$bus_case XDG_RUNTIME_DIR="$work/runtime" dbus-run-session -- "$0" "${script_arguments[@]}" ||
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

# status_text: the status line's text, the name its label has on the
# accessibility bus.
status_text() { accessible_objects | awk -F'\t' '$1 ~ /status bar\/label$/ { print $2; exit }'; }
status_matches() { grep -qE "$1" <<<"$(status_text)"; }
# tip_text FAKE: the tray icon's tip as the tray host (fake_desktop) reads
# it, its lines joined by '|'.
tip_text() { "$1" tooltip 2>/dev/null | cut -f3 | sed 's/\\n/|/g'; }
tip_matches() { grep -qE "$2" <<<"$(tip_text "$1")"; }

# start_system_bus: a bus of this test's own, given to the program as its
# system bus (DBUS_SYSTEM_BUS_ADDRESS is exported), with dbus-monitor
# writing every message on it to $work/system_bus.monitor; sets
# system_bus_pid and system_monitor_pid and returns once the monitor is on.
start_system_bus() {
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system_bus"
  dbus-daemon --session --nofork --address="$DBUS_SYSTEM_BUS_ADDRESS" --print-address >"$work/system_bus.log" 2>&1 &
  system_bus_pid=$!
  wait_until 10 grep -qs '^unix:' "$work/system_bus.log" || return 1
  dbus-monitor --address "$DBUS_SYSTEM_BUS_ADDRESS" >"$work/system_bus.monitor" 2>&1 &
  system_monitor_pid=$!
  wait_until 10 grep -qs 'became a monitor' "$work/system_bus.log"
}

# system_bus_watched MEMBER: true once a client of the system bus has asked
# for the signal MEMBER, as a watch that is in place has.
system_bus_watched() { grep -q "member='$1'" "$work/system_bus.monitor"; }

# start_fake_system FAKE OPTION...: fake_system serving NetworkManager and
# logind on that bus with those options, its log in $work/system.log; sets
# fake_system_pid and returns once it is ready.
start_fake_system() {
  "$1" serve "${@:2}" >"$work/system.log" 2>&1 &
  fake_system_pid=$!
  wait_until 10 grep -qs '^ready$' "$work/system.log"
}
