#!/usr/bin/env bash
# How the real program's windows look under openbox, checked on the pixels
# the X server holds, with screenshots left in SHOTS for a person to look
# at:
# - the lists and the tab panel keep their margins inside the client area
#   at start and after every resize, whatever the window manager's frame;
# - the list's scroll bar shows its thumb at the top of the track at the
#   first row and at the bottom at the last (first-row.png, last-row.png);
# - the options dialog draws its group boxes around their controls
#   (options.png), and Enter right after it opens saves and closes it
#   without adding a filter.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary site port shots
start_x_session 1024x768
mkdir -p "$shots"
rm -f "$shots"/*.png

# A page that does not change while the pictures are taken.
start_sample_site "$site" "$port" --rotate-seconds 0 || exit 1

dir="$work/program"
program_copy "$dir"
write_settings "$dir" MinToTray=0 RefreshTime=10 WindowX=60 WindowY=60
require open_program "$dir"
wait_until 10 framed "$window" || fail "the main window got no frame"
xdotool mousemove 1000 700

# resize_to "WIDTH HEIGHT": the main window's client area, once the window
# manager has made it so.
client_size_is() { [ "$(client_size "$window")" = "$1" ]; }
resize_to() {
  xdotool windowsize "$window" ${1% *} ${1#* }
  wait_until 5 client_size_is "$1" ||
    fail "asked for a client area of $1, the window manager gave $(client_size "$window")"
}

# darkness WINDOW X Y: 0 (white) to 255 (black) at a pixel of the window.
darkness() {
  import -window "$1" png:- 2>/dev/null |
    convert - -colorspace gray -format "%[fx:round(255*(1-p{$2,$3}))]" info:
}

# colours WINDOW X Y WIDTH HEIGHT: how many colours an area of the window
# shows.
colours() {
  import -window "$1" -crop "${4}x${5}+${2}+${3}" +repage png:- 2>/dev/null | identify -format %k -
}

# column_colours WINDOW X TOP HEIGHT: "row colour" for each pixel of a
# column of the window, rows in client coordinates.
column_colours() {
  import -window "$1" -crop "1x${4}+${2}+${3}" +repage txt:- 2>/dev/null |
    sed -n 's/^0,\([0-9]*\):.*\(#[0-9A-Fa-f]\{6\}\).*/\1 \2/p' |
    awk -v top="$3" '{ print $1 + top, $2 }'
}

# below_panel WINDOW: the first client row below the tab panel, found down
# its right frame line 8 pixels inside the client area's right edge: the
# first pixel of the plain margin's colour after the line.
below_panel() {
  local width height background
  read -r width height <<<"$(client_size "$1")"
  background=$(column_colours "$1" $((width - 4)) 40 1 | cut -d' ' -f2)
  # From 40 pixels down, below the buttons, where the line already runs.
  column_colours "$1" $((width - 9)) 40 $((height - 40)) |
    awk -v background="$background" '$2 == background && !done { print $1; done = 1 }'
}

# panel_top WINDOW: the client row of the tab panel's top frame line, the
# first pixel off the background down a column just inside the panel's right
# edge, right of the buttons at the window's opening size.
panel_top() {
  local width height
  read -r width height <<<"$(client_size "$1")"
  column_colours "$1" $((width - 12)) 0 "$height" |
    awk 'NR == 1 { background = $2 } $2 != background && !done { print $1; done = 1 }'
}

# kept_margins WINDOW: the lists and the tab panel end exactly at their
# margins above the status line, which spans the client area's bottom: the
# tab panel's right frame line lies 8 pixels inside the client area's right
# edge, and the lists' and the panel's bottom edge 18 pixels above the
# status line, with plain background between them.
kept_margins() {
  local width height status_top
  read -r width height <<<"$(client_size "$1")"
  status_top=$(($(below_panel "$1") + 18))
  [ "$status_top" -lt "$height" ] &&
    [ "$(colours "$1" 0 $((status_top - 18)) "$width" 18)" = 1 ] &&
    [ "$(colours "$1" $((width - 8)) 0 8 "$status_top")" = 1 ] &&
    [ "$(colours "$1" 20 $((status_top - 19)) $((width - 40)) 19)" != 1 ] &&
    [ "$(colours "$1" $((width - 9)) 40 9 $((status_top - 80)))" != 1 ] &&
    [ "$(colours "$1" 0 "$status_top" "$width" $((height - status_top)))" != 1 ]
}

# capture WINDOW FILE: the window with its frame, still.
capture() { capture_steady "$(frame_geometry "$1")" "$2" || fail "the window kept changing; no picture taken for $2"; }

# A headline row is some seven dark pixel rows high; the list starts below
# the tab strip and its header.
list_filled() { [ "$(text_rows "$window" 15 50 120 200)" -ge 100 ]; }
wait_until 20 list_filled || { fail "the current list did not fill with headlines"; finish; }

# The lists start 29 pixels below the client area's top, or 2 below a taller
# tab strip, whose panel frame begins on the strip's last row.
opened_size=$(client_size "$window")
list_top=$(($(panel_top "$window") + 3))
[ "$list_top" -ge 29 ] || list_top=29

# --- Margins, at start and after resizes. Narrower than the buttons,
# which never move, the right margin would not be plain; the opening width
# just holds them.
wait_until 5 kept_margins "$window" ||
  fail "at start the lists and the tab panel do not end 18 pixels above the status line and 8 left of the client area's right edge"
for size in "520 460" "${opened_size% *} 260"; do
  resize_to "$size"
  wait_until 5 kept_margins "$window" ||
    fail "resized to $size, the lists and the tab panel do not end 18 pixels above the status line and 8 left of the client area's right edge"
done
resize_to "340 360"

# --- The scroll bar's thumb, at the first and at the last row. The list
# lies 11 pixels from the client area's left edge, 10 from its right,
# list_top from its top and 18 above the status line; the bar's arrows are at most
# as long as the bar is wide.
read -r width height <<<"$(client_size "$window")"
height=$(($(below_panel "$window") + 18))
xdotool mousemove --window "$window" 40 60 click 1
xdotool mousemove 1000 700
bar_x=$((width - 10 - 8)) track_top=$((list_top + 1 + 14 + 5)) track_bottom=$((height - 18 - 1 - 14 - 6))
for key in Home End; do
  xdotool key "$key"
  shot="$shots/$([ "$key" = Home ] && echo first-row || echo last-row).png"
  sleep 0.5
  capture "$window" "$shot"
  top=$(darkness "$window" "$bar_x" "$track_top")
  bottom=$(darkness "$window" "$bar_x" "$track_bottom")
  if [ "$key" = Home ]; then
    [ "$top" -gt $((bottom + 30)) ] ||
      fail "at the first row the thumb should be the dark part at the top of the track: top $top, bottom $bottom ($shot)"
  else
    [ "$bottom" -gt $((top + 30)) ] ||
      fail "at the last row the thumb should be the dark part at the bottom of the track: top $top, bottom $bottom ($shot)"
  fi
done

# --- The options dialog: its picture, then Enter straight away.
if open_options "$opened_size"; then
  framed "$dialog" || fail "the options dialog got no frame"
  capture "$dialog" "$shots/options.png"
  xdotool key Return
  wait_while 10 options_dialog "$pid" >/dev/null || fail "Enter right after opening left the options dialog open"
else
  fail "the Options button opened no options dialog"
fi

stop_program
! grep -q '^FilterType=' "$dir/tw.bin" || fail "Enter in the freshly opened options dialog added a filter: $(tr -d '\r' <"$dir/tw.bin" | tr '\n' ' ')"
finish
