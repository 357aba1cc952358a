# Sourced by end-to-end scripts: waiting for the program's window and ending
# the program with a signal. Both work on a process started by the calling
# shell itself, so that its exit status can be collected.

# wait_for_window PID: true once the program's main window is up (30 s at most).
wait_for_window() {
  timeout 30 xdotool search --sync --all --pid "$1" --name '^TidewickReporter$' >/dev/null
}

# end_with_signal PID SIGNAL: sends the signal and waits up to 30 s for the
# process to end. Sets exit_status to its exit status, or to "still running"
# when it had to be killed.
end_with_signal() {
  local pid=$1 signal=$2
  kill -"$signal" "$pid"
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    exit_status="still running"
    return 0
  fi
  exit_status=0
  wait "$pid" || exit_status=$?
}
