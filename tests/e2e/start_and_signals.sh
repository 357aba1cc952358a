#!/usr/bin/env bash
# The program started from another directory opens its window, and each
# termination signal closes it the ordinary way: the settings file next to
# the executable is written as on a normal exit.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/x_session.sh"
. "$here/../support/program_run.sh"
start_x_session
work=$(mktemp -d)
trap 'stop_x_session; rm -rf "$work"' EXIT

# Starts a copy of the program in $1, waits for its window, sends signal $2
# and waits for the process to end; prints the exit status.
run_until_signal() {
  local dir=$1 signal=$2 pid
  (cd / && exec "$dir/TidewickReporter") >"$dir/output.log" 2>&1 &
  pid=$!
  if ! wait_for_window "$pid"; then
    kill -KILL "$pid" 2>/dev/null || true
    echo "no window: $(tr "\n" " " <"$dir/output.log")"
    return 0
  fi
  end_with_signal "$pid" "$signal"
  echo "$exit_status"
}

defaults=$'ArchiveImediate=1\r\nArchiveTime=4\r\nArchiveUnits=1\r\nAutoArchive=1\r\nMinToTray=1\r\nRefreshTime=10\r\nRefreshUnits=0\r\nWindowX=0\r\nWindowY=0\r\n'

for signal in TERM INT HUP; do
  dir="$work/first-run-$signal"
  mkdir -p "$dir"
  cp "$binary" "$dir/"
  result=$(run_until_signal "$dir" "$signal")
  [ "$result" = 0 ] || fail "SIG$signal: program ended with '$result'"
  if ! printf '%s' "$defaults" | cmp -s - "$dir/tw.bin"; then
    fail "SIG$signal: tw.bin does not hold the nine default lines"
    od -c "$dir/tw.bin" 2>/dev/null | head -20
  fi
  [ ! -e "/tw.bin" ] || fail "a settings file appeared in the working directory"
done

# Saved settings, filters and the window position come back unchanged.
dir="$work/saved"
mkdir -p "$dir"
cp "$binary" "$dir/"
saved=$'ArchiveImediate=0\r\nArchiveTime=12\r\nArchiveUnits=2\r\nAutoArchive=0\r\nMinToTray=0\r\nRefreshTime=3\r\nRefreshUnits=1\r\nWindowX=100\r\nWindowY=50\r\nFilterType=0\r\nFilterValue= Caf\xc3\xa9 =news \r\nFilterType=1\r\nFilterValue=http://127.0.0.1/a?b=c\r\n'
printf '%s' "$saved" >"$dir/tw.bin"
result=$(run_until_signal "$dir" TERM)
[ "$result" = 0 ] || fail "saved settings: program ended with '$result'"
if ! printf '%s' "$saved" | cmp -s - "$dir/tw.bin"; then
  fail "saved settings did not come back unchanged"
  diff <(printf '%s' "$saved" | od -c) <(od -c "$dir/tw.bin") || true
fi

finish
