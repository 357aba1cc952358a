#!/usr/bin/env bash
# What a screen reader is told of the real program, under Xvfb with openbox
# on a private session bus with the accessibility bus, read through AT-SPI:
# - the main window is a frame named "TidewickReporter", and its two lists
#   are named "Current Headlines" and "Archive";
# - in the options dialog each edit box and drop-down list carries the name
#   of the static text before it, or of its group box;
# - in the about box the maker's address is a link with a press action.
set -euo pipefail
binary=$1 maker=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/x_session.sh"
. "$here/../support/program_run.sh"
. "$here/../support/window_input.sh"
atspi_dump="$here/../support/atspi_dump.py"

named_window() { xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | head -n1 | grep .; }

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

# dump NAME: the program as a screen reader sees it, in $work/NAME.
dump() {
  wait_until 10 /usr/bin/python3 "$atspi_dump" TidewickReporter >"$work/$1" 2>/dev/null ||
    fail "$1: the program is not on the accessibility bus"
}

run_checks() {
  work=$(mktemp -d)
  pid=""
  trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT
  # The accessibility bus, up before the program so that it registers there.
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
    { fail "the accessibility bus did not start"; finish; }

  dir="$work/program"
  mkdir "$dir"
  cp "$binary" "$dir/"
  printf 'MinToTray=0\r\nRefreshTime=10\r\nRefreshUnits=0\r\nWindowX=100\r\nWindowY=50\r\n' >"$dir/tw.bin"
  (cd / && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$dir/TidewickReporter") >"$dir/output.log" 2>&1 &
  pid=$!
  window=$(main_window "$pid") || { fail "the main window did not appear: $(tr '\n' ' ' <"$dir/output.log")"; finish; }

  dump main
  expect "$work/main" "main window" "frame|TidewickReporter
tree|Current Headlines
tree|Archive"
  grep -q $'^application/dialog\tTidewickReporter\t' "$work/main" && fail "main window: announced as a dialog"

  click_options_button "$window"
  wait_until 10 named_window 'TidewickReporter Options' >/dev/null || { fail "the options dialog did not open"; finish; }
  dump options
  expect "$work/options" "options dialog" "text|Check for new headlines every
combo box|Check for new headlines every
text|Archive Settings
combo box|Archive Settings
text|Content Filters
combo box|Content Filters
tree|Content Filters"
  timeout 10 xdotool windowactivate --sync "$(named_window 'TidewickReporter Options')" 2>/dev/null || true
  xdotool key Escape
  wait_while 10 named_window 'TidewickReporter Options' >/dev/null || fail "Escape left the options dialog open"

  # "About" sits at 158,3 (42x12) in the main window's 220x210 template.
  click_in_template "$window" 179 9 220 210
  wait_until 10 named_window 'About TidewickReporter' >/dev/null || { fail "the about box did not open"; finish; }
  dump about
  expect "$work/about" "about box" "link|$maker|press"

  end_with_signal "$pid" TERM
  [ "$exit_status" = 0 ] || fail "the program ended after SIGTERM with '$exit_status', expected 0"
}

if [ $# -ge 3 ]; then
  # Inside dbus-run-session, on the display of the outer run.
  run_checks
  finish
fi

start_x_session
dbus-run-session -- "$0" "$binary" "$maker" inside || failures=$((failures + 1))
finish
