# Sourced by end-to-end scripts: reading the program's lists and driving
# its windows with the mouse and the keyboard, as a user does. The main
# window's lists lie 11 pixels from the client area's left edge and 29 from
# its top (the archive's below its search field), the tab strip above them
# from 8 pixels down.
# Reading a list needs $clipboard, the path of clipboard_text: a list copies
# its selected rows with Ctrl+C, each as its headline, a tab and its address.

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
  read -r _ height <<<"$(client_size "$1")"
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

# copied_headline: the headline of the one row the list copied.
copied_headline() { copied | cut -f1; }

# list_rows WINDOW: the rows of the window's focused list, top to bottom,
# one a line, as the list copies them; nothing for an empty list. Leaves
# the last row selected.
list_rows() {
  local last row
  top_row "$1" >/dev/null || return 0
  xdotool key End ctrl+c
  last=$(copied_headline)
  xdotool key Home
  for _ in $(seq 100); do
    xdotool key ctrl+c
    row=$(copied_headline)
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
# line that differs from the window's background, looked for in the first
# 110 of the 220 dialog units of the window's width, left of the "Options"
# button at 119.
tab_line=$(((8 + 29) / 2))
click_first_tab() { xdotool mousemove --window "$1" 20 "$tab_line" click 1; }
click_last_tab() {
  local width end
  read -r width _ <<<"$(client_size "$1")"
  end=$(import -window "$1" -crop "$((110 * width / 220))x1+0+$tab_line" +repage txt:- 2>/dev/null |
    sed -n 's/^\([0-9]*\),0: *(\([0-9,]*\)).*/\1 \2/p' |
    awk 'NR == 1 { background = $2 } $2 != background { last = $1 } END { print last + 0 }')
  [ "$end" -gt 20 ] || return 1
  xdotool mousemove --window "$1" $((end - 10)) "$tab_line" click 1
}

# click_in_template WINDOW X Y WIDTH HEIGHT [OPENED_SIZE]: a click at X,Y
# dialog units of a template WIDTH x HEIGHT units large, scaled to the
# window's client area: its size as the window opened ("WIDTH HEIGHT"), by
# default its size now.
click_in_template() {
  local width height
  read -r width height <<<"${6:-$(client_size "$1")}"
  xdotool mousemove --window "$1" $(($2 * width / $4)) $(($3 * height / $5)) click 1
}

# click_options_button WINDOW [OPENED_SIZE], click_about_button WINDOW: the
# middle of "Options" at 119,3 (46x12 dialog units) or of "About" at 167,3
# (42x12) in the main window's 220x210 template.
click_options_button() { click_in_template "$1" 142 9 220 210 "${2:-}"; }
click_about_button() { click_in_template "$1" 188 9 220 210; }

# click_in_options X Y: a click at X,Y dialog units of the options dialog
# in $dialog, from its 219x289 template.
click_in_options() { click_in_template "$dialog" "$1" "$2" 219 289; }

# click_middle WINDOW [ACTION...]: the mouse to the middle of the window,
# then the xdotool actions given ("click 1", say).
click_middle() {
  local width height
  read -r width height <<<"$(client_size "$1")"
  xdotool mousemove --window "$1" $((width / 2)) $((height / 2)) "${@:2}"
}

# activate WINDOW: the window to the front with the keyboard focus, once
# the window manager has done it (10 s at most); one that will not is left
# to the checks that follow.
activate() { timeout 10 xdotool windowactivate --sync "$1" 2>/dev/null || true; }

# focus WINDOW: activate, once the window manager has framed the window
# (10 s at most); false when it got no frame.
focus() {
  local status=0
  wait_until 10 framed "$1" || status=1
  activate "$1"
  return "$status"
}

# open_focused DIR [VARIABLE=VALUE...]: open_program, then the main window
# framed and with the keyboard focus; a failed check when it got no frame.
open_focused() {
  open_program "$@" || return 1
  focus "$window" || fail "the main window got no frame"
}

# open_options [OPENED_SIZE]: a click on the "Options" button of the main
# window in $window (see click_options_button); sets dialog once the options
# dialog is framed and has the focus, false when none opened.
open_options() {
  click_options_button "$window" "$@"
  wait_until 10 options_dialog "$pid" >/dev/null || return 1
  dialog=$(options_dialog "$pid")
  focus "$dialog" || true
}
