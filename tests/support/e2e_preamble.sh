# Sourced first by every end-to-end script: strict mode, a network of the
# script's own (own_network.sh), $here (the script's folder), $support (this
# one) with all the support functions, a new directory in $work, and one
# cleanup on exit that ends what the script started. A script names its
# arguments with `arguments`.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$support/own_network.sh"
enter_own_namespaces "$@"
. "$support/x_session.sh"
. "$support/program_run.sh"
. "$support/window_input.sh"
. "$support/news_pages.sh"
. "$support/archive_bytes.sh"
. "$support/desktop_opener.sh"
. "$support/private_bus.sh"

# Sourced without arguments, this file sees the script's own.
script_arguments=("$@")

# arguments NAME...: sets each variable NAME to the script's argument in
# that place; NAME=VALUE names one that may be left out, VALUE then. A
# missing argument ends the script with its usage.
arguments() {
  local named i=0
  for named in "$@"; do
    if [ "$i" -lt "${#script_arguments[@]}" ]; then
      printf -v "${named%%=*}" '%s' "${script_arguments[$i]}"
    elif [[ $named == *=* ]]; then
      printf -v "${named%%=*}" '%s' "${named#*=}"
    else
      echo "usage: $0 $*" >&2
      exit 2
    fi
    i=$((i + 1))
  done
}

# end_test_session: the program in $pid, the fake desktop in $fake_pid and
# the system bus in $system_bus_pid with its services in $fake_system_pid
# (each woken first, should it be stopped) and its monitor in
# $system_monitor_pid, the news site in $server_pid, the X session and the
# directory in $work all go.
end_test_session() {
  local stoppable
  for stoppable in "$fake_pid" "$system_bus_pid" "$fake_system_pid"; do
    [ -z "$stoppable" ] || kill -CONT "$stoppable" 2>/dev/null || true
  done
  kill ${pid:+"$pid"} ${fake_pid:+"$fake_pid"} ${fake_system_pid:+"$fake_system_pid"} \
    ${system_monitor_pid:+"$system_monitor_pid"} ${system_bus_pid:+"$system_bus_pid"} 2>/dev/null || true
  stop_server
  stop_x_session
  rm -rf "$work"
}

work=$(mktemp -d)
pid="" fake_pid="" server_pid="" system_bus_pid="" fake_system_pid="" system_monitor_pid=""
trap end_test_session EXIT
# The machine's own system bus stays out of every run: its NetworkManager or
# logind would change what the program does. A test that wants one starts
# its own (start_system_bus).
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/no_system_bus"
