#!/usr/bin/env bash
# Opening headlines as a user does, in the real program under Xvfb with
# openbox and trayer, with a stand-in for the desktop's opener first on the
# program's PATH:
# - a double-click on a headline hands its absolute address to the opener,
#   as its one argument, past any shell; a relative address has the site's
#   root in front;
# - with "Archive links immediately on opening" ticked, the row then leaves
#   the current list, and the Archive tab shows the opened links newest
#   first above what the archive held before;
# - searching the archive shows the matching rows, and a double-click on
#   one opens that row's address again;
# - an opener that fails (xdg-open ending with status 3) is told in a
#   message box, and the link stays in the list and out of the archive;
# - a right click on a row opens its menu, whose "Copy Link" puts the row's
#   address on the clipboard; the Menu key opens it on the focused row, and
#   Escape closes the menu, not the window;
# - at SIGTERM the archive file holds the opened links after the old one.
# The lists are read as the user sees them: each row's text as the list
# copies it with Ctrl+C.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary server dump clipboard port shots
start_x_session
start_tray
screenshot_failures "$shots" open_headlines

dir="$work/program"
program_copy "$dir"
write_settings "$dir" MinToTray=1 RefreshTime=10 WindowX=100 WindowY=50
{ le32 1; record "http://old.example/1" "Old one" 0 1 1 1120435200; } >"$dir/archive.tw"

# Bravo's address holds what a shell would split or run.
bravo_url='https://other.example/b?x=1&y=2;z=$(false) end'
news_page '<a href="/news/alpha.html">Alpha</a>' "<a href=\"$bravo_url\">Bravo</a>" \
  '<a href="//cdn.example/c">Charlie</a>' '<a href="d.html">Delta</a>' >"$work/front.html"
start_page_server "$server" "$port" 1 "$work/requests.log" "$work/front.html" || exit 1

opened="$work/opened.txt"
opener_status="$work/opener-status"
stand_in_opener "$work/bin" "$opened" "$opener_status"
require open_focused "$dir" PATH="$work/bin:$PATH"

# opened_is CALL...: the opener was called exactly so, one call a line
# pair: "call 1" and the address.
opened_is() {
  local expected
  expected=$(for address in "$@"; do printf 'call 1\n%s\n' "$address"; done)
  [ "$(cat "$opened" 2>/dev/null)" = "$expected" ]
}
opened_calls() { grep -c '^call ' "$opened" 2>/dev/null || true; }
opened_at_least() { [ "$(opened_calls)" -ge "$1" ]; }

step current-list
# The current list has the focus from the start.
wait_until 20 rows_are "$window" Alpha Bravo Charlie Delta || {
  fail "the current list shows '$(list_rows "$window" | tr '\n' '|')', expected Alpha|Bravo|Charlie|Delta"
  finish
}

step row-menu
row=$(top_row "$window") || fail "the current list has no top row"
read -r top height <<<"$row"
xdotool mousemove --window "$window" 40 $((top + 2 * height + height / 2)) click 3
wait_until 10 popup_menu "$pid" >/dev/null || fail "a right click on a row opened no menu"
# Down to the second entry, "Copy Link".
xdotool key Down Down Return
charlie_url="http://cdn.example/c"
wait_until 10 eval '[ "$(copied)" = "$charlie_url" ]' ||
  fail "Copy Link on Charlie copied '$(copied)', expected '$charlie_url'"
xdotool key Menu
wait_until 10 popup_menu "$pid" >/dev/null || fail "the Menu key opened no menu"
xdotool key Escape
wait_while 10 popup_menu "$pid" >/dev/null || fail "Escape left the menu open"
sleep 0.5
{ running && shown; } || fail "Escape in the menu closed the window"

delta_url="http://127.0.0.1:$port/d.html"
opened_text() { tr '\n' '|' <"$opened"; }

step failed-open
echo 3 >"$opener_status"
require double_click_row "$window" 0
box_window() { program_windows "$pid" | grep -vx "$window"; }
wait_until 10 box_window >/dev/null || { fail "a failed opening showed no message"; finish; }
activate "$(box_window | head -n 1)"
xdotool key Return
wait_while 10 box_window >/dev/null || fail "the message did not close on Enter"
activate "$window"
sleep 2
rows_are "$window" Alpha Bravo Charlie Delta ||
  fail "after a failed opening the current list shows '$(list_rows "$window" | tr '\n' '|')', expected Alpha|Bravo|Charlie|Delta"
rm "$opener_status" "$opened"

step open-current
require double_click_row "$window" 1
wait_until 10 opened_at_least 1 || fail "a double-click on Bravo opened nothing"
opened_is "$bravo_url" || fail "the opener was called with '$(opened_text)', expected the one argument '$bravo_url'"

step leaves-current-list
wait_until 10 rows_are "$window" Alpha Charlie Delta ||
  fail "after opening Bravo the current list shows '$(list_rows "$window" | tr '\n' '|')', expected Alpha|Charlie|Delta"

step open-relative
require double_click_row "$window" 2
wait_until 10 opened_at_least 2 || fail "a double-click on Delta opened nothing"
opened_is "$bravo_url" "$delta_url" || fail "the opener was called with '$(opened_text)', expected Delta's '$delta_url' last"
wait_until 10 rows_are "$window" Alpha Charlie ||
  fail "after opening Delta the current list shows '$(list_rows "$window" | tr '\n' '|')', expected Alpha|Charlie"

step archive-tab
require click_last_tab "$window"
# Ctrl+F leads to the archive's search field, Tab on to its list.
sleep 0.5
xdotool key ctrl+f Tab
wait_until 10 rows_are "$window" Delta Bravo "Old one" || {
  fail "the Archive tab shows '$(list_rows "$window" | tr '\n' '|')', expected Delta|Bravo|Old one"
  finish
}

step archive-search
xdotool key ctrl+f
xdotool type BRA
xdotool key Tab
wait_until 10 rows_are "$window" Bravo ||
  fail "searching the archive for BRA shows '$(list_rows "$window" | tr '\n' '|')', expected Bravo"

step open-archived
double_click_row "$window" 0
wait_until 10 opened_at_least 3 || fail "a double-click on the archived Bravo opened nothing"
opened_is "$bravo_url" "$delta_url" "$bravo_url" ||
  fail "the opener was called with '$(opened_text)', expected Bravo's address last"

step archive-file
stop_program
archived=$("$dump" --whole "$dir/archive.tw" | cut -f1-5)
expected=$(printf '%s\n' $'http://old.example/1\tOld one\t0\t1\t1' "$bravo_url"$'\tBravo\t0\t0\t1' "$delta_url"$'\tDelta\t0\t0\t1')
[ "$archived" = "$expected" ] || fail "the archive holds '$archived', expected '$expected'"
finish
