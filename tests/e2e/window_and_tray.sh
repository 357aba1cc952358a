#!/usr/bin/env bash
# The real program's window as the X server and the window manager see it,
# with the sample site rotating a new headline in every second:
# - without a system tray, minimising leaves the window iconic, so the
#   taskbar can bring it back;
# - with trayer running, minimising takes the window off the screen, a
#   balloon appears by the tray icon when new headlines arrive, a single
#   click on the icon does nothing and a double-click brings the window back
#   where it was;
# - the icon takes input while the window is shown or minimised to the
#   taskbar: its tooltip shows, and after "Minimize to tray" was switched
#   off in the options a double-click brings the window back;
# - the "Options" button opens the options dialog and Escape closes it;
# - the window opens where tw.bin says, and where it was moved to after a
#   restart.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary site port
start_x_session
start_sample_site "$site" "$port" --rotate-seconds 1 || exit 1

# copy_to DIR: a copy of the program with MinToTray on, a page fetch every
# second and the window at 100,50.
copy_to() {
  program_copy "$1"
  write_settings "$1" MinToTray=1 RefreshTime=0 WindowX=100 WindowY=50
}

# open_timed DIR: open_program, with opened_at set to when it started (in
# $SECONDS).
open_timed() {
  opened_at=$SECONDS
  open_program "$1"
}

# --- No tray: minimising leaves the window on the taskbar.
dir="$work/no-tray"
copy_to "$dir"
require open_timed "$dir"
minimise_to_taskbar "without a tray"
xdotool windowactivate "$window" 2>/dev/null || true
wait_until 10 shown || fail "the taskbar's restore did not bring the window back: '$(window_state "$window")'"
still_running "without a tray" && stop_program

# --- With trayer.
start_tray || { fail "trayer did not start"; finish; }
dir="$work/tray"
copy_to "$dir"
require open_timed "$dir"
wait_until 5 frame_at 100 50 ||
  fail "tw.bin says 100,50; the frame's top-left corner is at $(frame_origin "$window")"
wait_until 10 tray_icon "$pid" >/dev/null || { fail "no program icon docked in trayer's panel within 10 s"; finish; }
icon=$(tray_icon "$pid")

if open_options; then
  # Taller than the main window near the screen's top edge, it must still
  # open with its title bar on the screen.
  title_bar_on_screen() {
    local x y
    framed "$dialog" || return 1
    read -r x y _ _ <<<"$(frame_geometry "$dialog")"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ]
  }
  wait_until 5 title_bar_on_screen ||
    fail "the options dialog's frame should start on the screen; it is at $(frame_geometry "$dialog")"
  xdotool key Escape
  wait_while 10 options_dialog "$pid" >/dev/null || fail "Escape left the options dialog open"
else
  fail "the Options button opened no window titled 'TidewickReporter Options'"
fi
still_running "around the options dialog"

xdotool windowmove "$window" 260 180
wait_until 10 frame_at 260 180 || fail "moved to 260,180, the frame is at $(frame_origin "$window")"

# Headlines have arrived every second since the window opened; none of
# them brings a balloon while the window is shown.
while [ $((SECONDS - opened_at)) -lt 4 ]; do
  if balloon "$pid" >/dev/null; then
    fail "a balloon appeared while the window was shown"
    break
  fi
  sleep 0.2
done

xdotool windowminimize "$window"
wait_until 10 withdrawn ||
  fail "minimising with a tray left the window '$(window_state "$window")', expected it withdrawn"
still_running "after minimising to the tray"

if wait_until 15 balloon "$pid" >/dev/null; then
  read -r bx by bw bh <<<"$(frame_geometry "$(balloon "$pid")")"
  read -r ix iy iw ih <<<"$(frame_geometry "$icon")"
  # Near the icon: the gap between the two rectangles, on either axis.
  gap_x=$((bx > ix + iw ? bx - ix - iw : (ix > bx + bw ? ix - bx - bw : 0)))
  gap_y=$((by > iy + ih ? by - iy - ih : (iy > by + bh ? iy - by - bh : 0)))
  [ "$gap_x" -le 40 ] && [ "$gap_y" -le 40 ] ||
    fail "the balloon at ${bw}x${bh}+$bx+$by is not by the tray icon at ${iw}x${ih}+$ix+$iy"
  colours=$(import -window root -crop "${bw}x${bh}+${bx}+${by}" png:- | identify -format %k -)
  [ "$colours" -gt 2 ] || fail "the balloon's area shows $colours colours; expected a title and text drawn"
else
  fail "no balloon within 15 s of new headlines while minimised to the tray"
fi
still_running "while showing the balloon"

click_middle "$icon" click 1
# Longer than a double-click interval, so that the click stands alone.
sleep 1
withdrawn || fail "a single click on the tray icon changed the window to '$(window_state "$window")'"

click_middle "$icon" click --repeat 2 --delay 80 1
if wait_until 10 shown; then
  frame_at 260 180 || fail "restored at $(frame_origin "$window"), expected where it was: 260 180"
else
  fail "a double-click on the tray icon left the window '$(window_state "$window")', expected it shown"
fi
require still_running "after the double-click on the tray icon"

# The icon takes input while the main window runs: its tooltip shows over
# the shown window, and with "Minimize to tray" switched off in the options
# a double-click brings back a window minimised to the taskbar. Qt draws
# the tooltip as a window of the balloon's type; the balloon goes first.
wait_while 15 balloon "$pid" >/dev/null || fail "the balloon stayed on the screen for more than 15 s"
read -r iw ih <<<"$(client_size "$icon")"
# Into the icon, then resting on it after a move inside.
click_middle "$icon"
sleep 0.3
xdotool mousemove --window "$icon" $((iw / 2 + 1)) $((ih / 2))
wait_until 10 balloon "$pid" >/dev/null || fail "no tooltip over the tray icon while the window is shown"
xdotool mousemove 640 400

if open_options; then
  click_in_options 22 37   # "Minimize to tray", ticked at start
  # The page fetch every second that tw.bin asks for is below what the
  # dialog saves.
  click_in_options 135 20
  xdotool key ctrl+a type 1
  click_in_options 133 275 # Save
  wait_while 10 options_dialog "$pid" >/dev/null || fail "Save left the options dialog open"
else
  fail "the Options button opened no options dialog the second time"
fi
minimise_to_taskbar "with \"Minimize to tray\" switched off"
click_middle "$icon" click --repeat 2 --delay 80 1
wait_until 10 shown ||
  fail "a double-click on the tray icon left the window minimised to the taskbar '$(window_state "$window")', expected it shown"
require still_running "after the double-click on the tray icon with the window on the taskbar"
stop_program
grep -q $'^WindowX=260\r$' "$dir/tw.bin" && grep -q $'^WindowY=180\r$' "$dir/tw.bin" ||
  fail "tw.bin does not hold the position 260,180: $(grep Window "$dir/tw.bin" | tr -d '\r' | tr '\n' ' ')"

require open_timed "$dir"
wait_until 5 frame_at 260 180 || fail "after a restart the frame is at $(frame_origin "$window"), expected 260 180"
still_running "after the restart" && stop_program

finish
