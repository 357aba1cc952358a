# Sourced by end-to-end scripts after program_run.sh: reading the program's
# lists and driving its windows with the mouse and the keyboard, as a user
# does. The main window's lists lie 11 pixels from the client area's left
# edge and 29 from its top (the archive's below its search field), the tab
# strip above them from 8 pixels down.
# Reading a list needs $clipboard, the path of clipboard_text: a list copies
# the text of its current row with Ctrl+C.

# copied: the text the clipboard holds, once the program has had a moment
# to take the copy.
copied() {
  sleep 0.1
  "$clipboard" 2>/dev/null || true
}

# highlighted_rows WINDOW: "top height" in client pixels of the rows that a
# list of the window paints in the selection's colour (blue, far more blue
# than red), read down a pixel column just inside the lists' left edge;
# nothing when no row is.
highlighted_rows() {
  local height
  height=$(xwininfo -id "$1" | sed -n 's/^ *Height: *//p')
  import -window "$1" -crop "1x${height}+13+0" +repage txt:- 2>/dev/null |
    sed -n 's/^0,\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4/p' |
    awk '$4 - $2 > 16384 { if (top == "") top = $1; bottom = $1 }
         END { if (top != "") print top, bottom - top + 1 }'
}

has_highlighted_rows() { highlighted_rows "$1" | grep -q .; }

# top_row WINDOW: "top height" of the focused list's top row, which Home
# makes the current row and Space selects; false when the list is empty.
top_row() {
  xdotool key Home space
  wait_until 3 has_highlighted_rows "$1" || return 1
  highlighted_rows "$1"
}

# list_rows WINDOW: the rows of the window's focused list, top to bottom,
# one a line, as the list copies them; nothing for an empty list. Leaves
# the last row selected.
list_rows() {
  local last row
  top_row "$1" >/dev/null || return 0
  xdotool key End ctrl+c
  last=$(copied)
  xdotool key Home
  for _ in $(seq 100); do
    xdotool key ctrl+c
    row=$(copied)
    printf '%s\n' "$row"
    [ "$row" = "$last" ] && return 0
    xdotool key Down
  done
}

# rows_are WINDOW ROW...: true when the focused list shows exactly these rows.
rows_are() {
  local expected
  expected=$(printf '%s\n' "${@:2}")
  [ "$(list_rows "$1")" = "$expected" ]
}

# double_click_row WINDOW ROW: a real double-click in the middle of row ROW
# (0 the top one) of the focused list. Rows are as high as the top row.
double_click_row() {
  local row top height
  row=$(top_row "$1") || return 1
  read -r top height <<<"$row"
  xdotool mousemove --window "$1" 40 $((top + $2 * height + height / 2)) click --repeat 2 --delay 80 1
}

# click_first_tab WINDOW, click_last_tab WINDOW: a click on the first or
# the last tab of the main window ("Current Headlines", "Archive"), on the
# tab strip's middle line. The last tab ends at the rightmost pixel of that
# line that differs from the window's background, left of the "Options"
# button (at 110 of the 220 dialog units of the window's width).
tab_line=$(((8 + 29) / 2))
click_first_tab() { xdotool mousemove --window "$1" 20 "$tab_line" click 1; }
click_last_tab() {
  local width end
  width=$(xwininfo -id "$1" | sed -n 's/^ *Width: *//p')
  end=$(import -window "$1" -crop "$((110 * width / 220))x1+0+$tab_line" +repage txt:- 2>/dev/null |
    sed -n 's/^\([0-9]*\),0: *(\([0-9,]*\)).*/\1 \2/p' |
    awk 'NR == 1 { background = $2 } $2 != background { last = $1 } END { print last + 0 }')
  [ "$end" -gt 20 ] || return 1
  xdotool mousemove --window "$1" $((end - 10)) "$tab_line" click 1
}

# click_in_template WINDOW X Y WIDTH HEIGHT: a click at X,Y dialog units of
# a template WIDTH x HEIGHT units large, scaled to the window's client area.
click_in_template() {
  local width height
  width=$(xwininfo -id "$1" | sed -n 's/^ *Width: *//p')
  height=$(xwininfo -id "$1" | sed -n 's/^ *Height: *//p')
  xdotool mousemove --window "$1" $(($2 * width / $4)) $(($3 * height / $5)) click 1
}
