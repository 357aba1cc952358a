#!/usr/bin/env bash
# A termination signal while the options dialog is open, or while its
# message box is, ends the real program within a second, as a close of the
# window would: the dialogs go unanswered and both files are written. A
# display that goes away still leaves the settings written.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary
start_x_session

# The message box carries the program's name as its title, like the main
# window: with it open, two such windows are on the screen.
message_box() { [ "$(program_windows "$pid" | wc -l)" -ge 2 ]; }

# open_dialogs WHAT: opens the options dialog, and for "message box"
# refuses a refresh time of 0 with Save, which opens the message box.
open_dialogs() {
  open_options || return 1
  [ "$1" = "options dialog" ] && return 0
  click_in_options 135 20 # the refresh time
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 50 0
  click_in_options 133 275 # Save
  wait_until 10 message_box
}

for what in "options dialog" "message box"; do
  for signal in TERM INT HUP; do
    label="$what, SIG$signal"
    dir="$work/${what// /-}-$signal"
    program_copy "$dir"
    if ! open_program "$dir" || ! open_dialogs "$what"; then
      fail "$label: could not open the $what: $(tr '\n' ' ' <"$dir/output.log")"
      kill_program
      continue
    fi
    sent=$(date +%s%N)
    end_with_signal "$pid" "$signal"
    elapsed_ms=$((($(date +%s%N) - sent) / 1000000))
    [ "$exit_status" = 0 ] || fail "$label: the program ended with '$exit_status'"
    # A second asked for, with room for a busy machine.
    [ "$elapsed_ms" -le 3000 ] || fail "$label: the program took ${elapsed_ms} ms to end"
    for file in archive.tw tw.bin; do
      [ -s "$dir/$file" ] || fail "$label: $file was not written"
    done
    if [ -s "$dir/tw.bin" ] && ! grep -q $'^RefreshTime=10\r$' "$dir/tw.bin"; then
      fail "$label: the refused refresh time reached tw.bin"
    fi
  done
done

# Last, since it ends the X session: Qt leaves at once when its display
# goes away, and the settings are written on the way out.
dir="$work/lost-display"
program_copy "$dir"
if open_program "$dir"; then
  # A write to the dead display's socket must fail, not end the program by
  # SIGPIPE before it saves (bit 13 of the ignored signals).
  sig_ignored=$(awk '/^SigIgn:/ { print $2 }' "/proc/$pid/status")
  (((0x$sig_ignored >> 12) & 1)) || fail "lost display: SIGPIPE would end the program (SigIgn $sig_ignored)"
  kill "$XVFB_PID"
  end_with_signal "$pid" 0
  [ "$exit_status" != "still running" ] || fail "lost display: the program kept running"
  [ "$(grep -c $'\r$' "$dir/tw.bin" 2>/dev/null)" = 9 ] || fail "lost display: tw.bin was not written"
else
  fail "lost display: no window"
fi

finish
