#!/usr/bin/env bash
# What a screen reader is told of the real program, under Xvfb with openbox
# on a private session bus with the accessibility bus, read through AT-SPI:
# - the main window is a frame named "TidewickReporter", and its two lists
#   are named "Current Headlines" and "Archive"; a headline that came while
#   the Archive tab showed is described as "new"; on the Archive tab the
#   search field is "Search the archive" and its clear button "Clear";
# - in the options dialog each box carries the name of the check box or
#   label that governs it, no two the same; the Menu key on the filter list
#   opens one menu, on "Remove", and Escape closes it but not the dialog;
# - in the about box the picture is "TidewickReporter" and the maker's
#   address is a link with a press action;
# - F10 opens the window's menu on its first entry, heard as a menu named
#   "TidewickReporter"; its "Start at Login" is heard checked once chosen,
#   and not before.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary maker server port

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

# boxes_named_once DUMP: every edit box, drop-down list and list of DUMP
# has a name, and no two share one.
boxes_named_once() {
  awk -F'\t' '
    { n = split($1, roles, "/") }
    roles[n] ~ /^(text|combo box|tree)$/ { if ($2 == "" || seen[$2]++) bad = bad " " roles[n] "|" $2 }
    END { if (bad != "") { print bad; exit 1 } }' "$1"
}

# listen FILE: what a screen reader hears from now on goes to FILE (see
# atspi_focus.py), for a few seconds or until stop_listening.
listen() {
  /usr/bin/python3 "$support/atspi_focus.py" TidewickReporter 8 >"$1" 2>/dev/null &
  listener=$!
  wait_until 10 grep -q '^listening$' "$1" || fail "no screen reader's ear on the accessibility bus"
}
stop_listening() {
  kill "$listener" 2>/dev/null || true
  wait "$listener" 2>/dev/null || true
}

# hear_menu FILE: F10 opens the window's menu and Down moves twice, to
# "Start at Login"; FILE gets what a screen reader heard meanwhile, the
# menu left open on that entry.
hear_menu() {
  listen "$1"
  xdotool key F10
  wait_until 10 popup_menu "$pid" >/dev/null || fail "F10 opened no menu"
  wait_until 10 grep -q $'^menu item\tCheck Now\t' "$1" || true
  xdotool key Down
  wait_until 10 grep -q $'^menu item\tOptions' "$1" || true
  xdotool key Down
  wait_until 10 grep -q $'^menu item\tStart at Login\t' "$1" || true
  stop_listening
}

# heard FILE PATTERN: a line of FILE, its fields joined by '|', matches the
# extended regular expression PATTERN whole.
heard() { tr '\t' '|' <"$1" | grep -qxE "$2"; }

# described_new DUMP NAME: DUMP has an object named NAME described as "new".
described_new() { awk -F'\t' -v name="$2" '$2 == name && $5 == "new" { found = 1 } END { exit !found }' "$1"; }

# dump NAME: the program as a screen reader sees it, in $work/NAME.
dump() {
  wait_until 10 accessible_objects >"$work/$1" ||
    fail "$1: the program is not on the accessibility bus"
}

run_checks() {
  start_accessibility_bus || { fail "the accessibility bus did not start"; finish; }

  news_page '<a href="/a.html">Alpha</a>' >"$work/first.html"
  news_page '<a href="/a.html">Alpha</a>' '<a href="/b.html">Bravo</a>' >"$work/second.html"
  start_page_server "$server" "$port" 1 "$work/requests.log" "$work/first.html" "$work/second.html" || finish

  dir="$work/program"
  program_copy "$dir"
  write_settings "$dir" MinToTray=0 WindowX=100 WindowY=50 FilterType=0 FilterValue=Storm
  require open_program "$dir" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 HOME="$work/home" XDG_CONFIG_HOME=

  dump main
  expect "$work/main" "main window" "frame|TidewickReporter
tree|Current Headlines
tree|Archive"
  grep -q $'^application/dialog\tTidewickReporter\t' "$work/main" && fail "main window: announced as a dialog"

  # The clear button shows once the field holds text. F5 there brings
  # Bravo, which the user has not seen yet.
  xdotool key ctrl+Tab
  wait_until 10 front_page_requests_reach "$work/requests.log" 1
  check_now_until 20 status_matches ' 2 headlines' || fail "F5 on the Archive tab brought no second headline"
  xdotool key ctrl+f
  xdotool type x
  dump archive
  expect "$work/archive" "archive tab" "text|Search the archive
push button|Clear"
  xdotool key Escape ctrl+Tab

  # Back on Current Headlines, but the options dialog takes the front
  # before 3 s have passed: Bravo is still new.
  open_options || { fail "the options dialog did not open"; finish; }
  dump options
  described_new "$work/options" Bravo ||
    fail "main window: Bravo, come while the Archive tab showed, is not described as new; seen:" \
      "$(grep -F -e Bravo "$work/options" | tr '\t\n' '| ')"
  expect "$work/options" "options dialog" "text|Check for new headlines every
combo box|Refresh unit
text|Auto archive links older than
combo box|Archive age unit
combo box|Filter type
text|Filter value
tree|Content Filters"
  boxes_named_once "$work/options" >"$work/options-unnamed" ||
    fail "options dialog: boxes without a name or with another's:$(cat "$work/options-unnamed")"

  # The filter list as the keyboard reaches it, from Add just before it;
  # Space selects the row.
  click_in_options 190 119
  listen "$work/filter-menu"
  xdotool key Tab space Menu
  wait_until 10 popup_menu "$pid" >/dev/null || fail "the Menu key on the filter list opened no menu"
  wait_until 10 grep -q $'^menu item\tRemove\t' "$work/filter-menu" ||
    fail "the filter list's menu was not heard on Remove: $(tr '\t\n' '| ' <"$work/filter-menu")"
  stop_listening
  xdotool key Escape
  wait_while 10 popup_menu "$pid" >/dev/null || fail "Escape left a menu of the filter list open"
  options_dialog "$pid" >/dev/null || fail "Escape in the filter list's menu closed the options dialog"
  activate "$dialog"
  xdotool key Escape
  wait_while 10 options_dialog "$pid" >/dev/null || fail "Escape left the options dialog open"

  click_about_button "$window"
  wait_until 10 program_window "$pid" 'About TidewickReporter' >/dev/null || { fail "the about box did not open"; finish; }
  dump about
  expect "$work/about" "about box" "link|$maker|press
image|TidewickReporter"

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
