#!/usr/bin/env bash
# The program started from another directory opens its window, and each
# termination signal closes it the ordinary way: the settings file next to
# the executable is written as on a normal exit.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary
start_x_session

# run_until_signal DIR SIGNAL: starts the copy of the program in DIR, waits
# for its window, sends the signal and waits for the program to end; sets
# exit_status.
run_until_signal() {
  if ! open_program "$1"; then
    kill_program
    exit_status="no window"
    return 0
  fi
  end_with_signal "$pid" "$2"
}

defaults=$'ArchiveImediate=1\r\nArchiveTime=4\r\nArchiveUnits=1\r\nAutoArchive=1\r\nMinToTray=1\r\nRefreshTime=10\r\nRefreshUnits=0\r\nWindowX=0\r\nWindowY=0\r\n'

for signal in TERM INT HUP; do
  dir="$work/first-run-$signal"
  program_copy "$dir"
  run_until_signal "$dir" "$signal"
  [ "$exit_status" = 0 ] || fail "SIG$signal: program ended with '$exit_status'"
  if ! printf '%s' "$defaults" | cmp -s - "$dir/tw.bin"; then
    fail "SIG$signal: tw.bin does not hold the nine default lines"
    od -c "$dir/tw.bin" 2>/dev/null | head -20
  fi
  [ ! -e "/tw.bin" ] || fail "a settings file appeared in the working directory"
done

# Saved settings, filters and the window position come back unchanged.
dir="$work/saved"
program_copy "$dir"
saved=$'ArchiveImediate=0\r\nArchiveTime=12\r\nArchiveUnits=2\r\nAutoArchive=0\r\nMinToTray=0\r\nRefreshTime=3\r\nRefreshUnits=1\r\nWindowX=100\r\nWindowY=50\r\nFilterType=0\r\nFilterValue= Caf\xc3\xa9 =news \r\nFilterType=1\r\nFilterValue=http://127.0.0.1/a?b=c\r\n'
printf '%s' "$saved" >"$dir/tw.bin"
run_until_signal "$dir" TERM
[ "$exit_status" = 0 ] || fail "saved settings: program ended with '$exit_status'"
if ! printf '%s' "$saved" | cmp -s - "$dir/tw.bin"; then
  fail "saved settings did not come back unchanged"
  diff <(printf '%s' "$saved" | od -c) <(od -c "$dir/tw.bin") || true
fi

finish
