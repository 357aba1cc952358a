#!/usr/bin/env bash
# What a screen reader is told of the real program, under Xvfb with openbox
# on a private session bus with the accessibility bus, read through AT-SPI:
# - the main window is a frame named "TidewickReporter", and its two lists
#   are named "Current Headlines" and "Archive";
# - in the options dialog each edit box and drop-down list carries the name
#   of the static text before it, or of its group box;
# - in the about box the maker's address is a link with a press action;
# - F10 opens the window's menu on its first entry, heard as a menu named
#   "TidewickReporter"; its "Start at Login" is heard checked once chosen,
#   and not before.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary maker

# seen DUMP ROLE NAME [ACTION]: DUMP has an object whose last role is ROLE
# (an extended regular expression) named NAME, and with ACTION among its
# actions when given.
seen() {
  awk -F'\t' -v role="$2" -v name="$3" -v action="${4:-}" '
    { n = split($1, roles, "/") }
    roles[n] ~ ("^(" role ")$") && $2 == name && (action == "" || ("," tolower($4) ",") ~ ("," tolower(action) ",")) { found = 1 }
    END { exit !found }' "$1"
}

# expect DUMP WHERE LINES: each line of LINES is "ROLE|NAME[|ACTION]".
expect() {
  local dump=$1 where=$2 role name action
  while IFS='|' read -r role name action; do
    [ -n "$role" ] || continue
    seen "$dump" "$role" "$name" "$action" ||
      fail "$where: no $role named '$name'${action:+ with the action '$action'}; seen:" \
        "$(grep -F -- "$name" "$dump" | tr '\t\n' '| ')"
  done <<<"$3"
}

# hear_menu FILE: F10 opens the window's menu and Down moves twice, to
# "Start at Login"; FILE gets what a screen reader heard meanwhile (see
# atspi_focus.py), the menu left open on that entry.
hear_menu() {
  /usr/bin/python3 "$support/atspi_focus.py" TidewickReporter 8 >"$1" 2>/dev/null &
  local listener=$!
  wait_until 10 grep -q '^listening$' "$1" || fail "no screen reader's ear on the accessibility bus"
  xdotool key F10
  wait_until 10 popup_menu "$pid" >/dev/null || fail "F10 opened no menu"
  wait_until 10 grep -q $'^menu item\tCheck Now\t' "$1" || true
  xdotool key Down
  wait_until 10 grep -q $'^menu item\tOptions' "$1" || true
  xdotool key Down
  wait_until 10 grep -q $'^menu item\tStart at Login\t' "$1" || true
  kill "$listener" 2>/dev/null || true
  wait "$listener" 2>/dev/null || true
}

# heard FILE PATTERN: a line of FILE, its fields joined by '|', matches the
# extended regular expression PATTERN whole.
heard() { tr '\t' '|' <"$1" | grep -qxE "$2"; }

# dump NAME: the program as a screen reader sees it, in $work/NAME.
dump() {
  wait_until 10 accessible_objects >"$work/$1" ||
    fail "$1: the program is not on the accessibility bus"
}

run_checks() {
  start_accessibility_bus || { fail "the accessibility bus did not start"; finish; }

  dir="$work/program"
  program_copy "$dir"
  write_settings "$dir" MinToTray=0 WindowX=100 WindowY=50
  require open_program "$dir" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 HOME="$work/home" XDG_CONFIG_HOME=

  dump main
  expect "$work/main" "main window" "frame|TidewickReporter
tree|Current Headlines
tree|Archive"
  grep -q $'^application/dialog\tTidewickReporter\t' "$work/main" && fail "main window: announced as a dialog"

  open_options || { fail "the options dialog did not open"; finish; }
  dump options
  expect "$work/options" "options dialog" "text|Check for new headlines every
combo box|Check for new headlines every
text|Archive Settings
combo box|Archive Settings
text|Content Filters
combo box|Content Filters
tree|Content Filters"
  activate "$dialog"
  xdotool key Escape
  wait_while 10 options_dialog "$pid" >/dev/null || fail "Escape left the options dialog open"

  click_about_button "$window"
  wait_until 10 program_window "$pid" 'About TidewickReporter' >/dev/null || { fail "the about box did not open"; finish; }
  dump about
  expect "$work/about" "about box" "link|$maker|press"

  activate "$(program_window "$pid" 'About TidewickReporter')"
  xdotool key Escape
  wait_while 10 program_window "$pid" 'About TidewickReporter' >/dev/null || fail "Escape left the about box open"

  activate "$window"
  hear_menu "$work/menu"
  heard "$work/menu" "menu item\|Check Now\|[^|]*\|popup menu\|TidewickReporter" ||
    fail "F10: no menu named TidewickReporter on its first entry; heard: $(tr '\t\n' '| ' <"$work/menu")"
  heard "$work/menu" "menu item\|Start at Login\|[^|]*\|popup menu\|TidewickReporter" ||
    fail "Start at Login was not heard: $(tr '\t\n' '| ' <"$work/menu")"
  ! heard "$work/menu" "menu item\|Start at Login\|([^|]*,)?checked(,[^|]*)?\|.*" ||
    fail "Start at Login is heard as checked before it was chosen"
  xdotool key Return
  wait_while 10 popup_menu "$pid" >/dev/null || fail "Return left the window's menu open"
  hear_menu "$work/menu-chosen"
  heard "$work/menu-chosen" "menu item\|Start at Login\|([^|]*,)?checked(,[^|]*)?\|popup menu\|TidewickReporter" ||
    fail "once chosen, Start at Login is not heard as checked: $(grep -F 'Start at Login' "$work/menu-chosen" | tr '\t' '|')"
  xdotool key Escape

  stop_program
}

run_on_private_bus run_checks
