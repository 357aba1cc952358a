#!/usr/bin/env bash
# A termination signal while the options dialog is open, or while its
# message box is, ends the real program within a second, as a close of the
# window would: the dialogs go unanswered and both files are written. A
# display that goes away still leaves the settings written.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/x_session.sh"
. "$here/../support/program_run.sh"
start_x_session
work=$(mktemp -d)
trap 'stop_x_session; rm -rf "$work"' EXIT

# The message box carries the program's name as its title, like the main
# window: with it open, two such windows are on the screen.
message_box() {
  [ "$(xdotool search --all --onlyvisible --pid "$1" --name '^TidewickReporter$' 2>/dev/null | wc -l)" -ge 2 ]
}

# click_in WINDOW X Y WIDTH HEIGHT: clicks the middle of a control placed
# at X,Y (WIDTHxHEIGHT dialog units) in the options dialog's 219x289
# template, scaled from the dialog's client size.
click_in() {
  local width height
  width=$(xwininfo -id "$1" | sed -n 's/^ *Width: *//p')
  height=$(xwininfo -id "$1" | sed -n 's/^ *Height: *//p')
  xdotool mousemove --window "$1" $((($2 + $4 / 2) * width / 219)) $((($3 + $5 / 2) * height / 289)) click 1
}

# open_dialogs PID WHAT: opens the options dialog, and for "message box"
# refuses a refresh time of 0 with Save, which opens the message box.
open_dialogs() {
  local window dialog
  window=$(main_window "$1") || return 1
  click_options_button "$window"
  wait_until 10 options_dialog "$1" >/dev/null || return 1
  [ "$2" = "options dialog" ] && return 0
  dialog=$(options_dialog "$1")
  click_in "$dialog" 121 14 28 13
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 50 0
  click_in "$dialog" 108 268 50 14
  wait_until 10 message_box "$1"
}

for what in "options dialog" "message box"; do
  for signal in TERM INT HUP; do
    label="$what, SIG$signal"
    dir="$work/${what// /-}-$signal"
    mkdir -p "$dir"
    cp "$binary" "$dir/"
    (cd / && exec "$dir/TidewickReporter") >"$dir/output.log" 2>&1 &
    pid=$!
    if ! wait_for_window "$pid" || ! open_dialogs "$pid" "$what"; then
      fail "$label: could not open the $what: $(tr '\n' ' ' <"$dir/output.log")"
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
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
mkdir -p "$dir"
cp "$binary" "$dir/"
(cd / && exec "$dir/TidewickReporter") >"$dir/output.log" 2>&1 &
pid=$!
if wait_for_window "$pid"; then
  kill "$XVFB_PID"
  end_with_signal "$pid" 0
  [ "$exit_status" != "still running" ] || fail "lost display: the program kept running"
  [ "$(grep -c $'\r$' "$dir/tw.bin" 2>/dev/null)" = 9 ] || fail "lost display: tw.bin was not written"
else
  fail "lost display: no window: $(tr '\n' ' ' <"$dir/output.log")"
fi

finish
