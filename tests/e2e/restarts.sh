#!/usr/bin/env bash
# What the program tracks survives its restarts. The real program under
# Xvfb with openbox, on a news site on loopback whose page changes between
# runs, one run after another in one directory:
# - run 1 starts from a current.tw that holds a link five hours old: it is
#   listed at once, then aged into the archive while it stays on the page;
#   the page's other links are new, and one of them is opened and archived;
# - run 2 starts while the site is down: the links of run 1 are listed at
#   once, newest first; once the site answers (F5), the link that left the
#   page while the program was off reaches the archive, with its first-seen
#   time from run 1, and the aged and the opened link, still on the page,
#   are not archived again;
# - run 3 is killed with SIGKILL after a pass; run 4 finds that a link left
#   the page after the kill and archives it, so nothing tracked is lost and
#   nothing is archived twice;
# - a damaged current.tw is kept aside as current.tw.damaged and the
#   program starts from the links it could read: the one due for the
#   archive goes there, the archived one stays tracked.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary server dump clipboard port
start_x_session

site="http://127.0.0.1:$port"
dir="$work/program"
program_copy "$dir"
write_settings "$dir" MinToTray=0 RefreshTime=10
five_hours_ago=$(($(date +%s) - 5 * 3600))
{ le32 1; record "$site/aged.html" Aged 0 0 0 "$five_hours_ago"; } >"$dir/current.tw"
opened="$work/opened.txt"
stand_in_opener "$work/bin" "$opened"

# serve NAME LINK...: the site serves one page of these links for ever.
serve() {
  local page="$work/$1.html"
  shift
  stop_server
  news_page "$@" >"$page"
  start_page_server "$server" "$port" 1 "$work/requests.log" "$page" || exit 1
}
link() { printf '<a href="/%s.html">%s</a>' "$(tr 'A-Z' 'a-z' <<<"$1")" "$1"; }

# records FILE: the file's records as url, headline, gone, state, one a
# line; first_seen FILE HEADLINE: that link's first-seen time there.
records() { "$dump" --whole "$1" | cut -f1,2,4,5; }
first_seen() { "$dump" --whole "$1" | awk -F '\t' -v h="$2" '$2 == h { print $6 }'; }
archived_are() { [ "$("$dump" --whole "$dir/archive.tw" | cut -f2 | paste -sd ' ')" = "$*" ]; }
shows() { rows_are "$window" "$@"; }
list_text() { list_rows "$window" | paste -sd '|'; }

step run-1
serve 1 "$(link Aged)" "$(link Opened)" "$(link Stays)" "$(link Leaves)"
require open_focused "$dir" PATH="$work/bin:$PATH"
wait_until 20 shows Opened Stays Leaves || fail "run 1 lists '$(list_text)', expected Opened|Stays|Leaves"
double_click_row "$window" 0
wait_until 10 shows Stays Leaves || fail "after opening Opened run 1 lists '$(list_text)', expected Stays|Leaves"
wait_until 10 archived_are Aged Opened || fail "after run 1's passes the archive holds '$(records "$dir/archive.tw")'"
stop_program "run 1"
leaves_seen=$(first_seen "$dir/current.tw" Leaves)
[ -n "$leaves_seen" ] || fail "current.tw after run 1 does not hold Leaves: '$(records "$dir/current.tw")'"

step run-2
stop_server
require open_focused "$dir"
wait_until 10 shows Stays Leaves || fail "with the site down run 2 lists '$(list_text)', expected Stays|Leaves"
serve 2 "$(link Aged)" "$(link Opened)" "$(link Stays)" "$(link Arrives)"
check_now_until 25 shows Arrives Stays || fail "after F5 run 2 lists '$(list_text)', expected Arrives|Stays"
wait_until 10 archived_are Aged Opened Leaves || fail "run 2's archive holds '$(records "$dir/archive.tw")'"
[ "$(first_seen "$dir/archive.tw" Leaves)" = "$leaves_seen" ] ||
  fail "Leaves was archived first seen at '$(first_seen "$dir/archive.tw" Leaves)', expected run 1's $leaves_seen"
stop_program "run 2"
expected=$(printf '%s\n' "$site/aged.html"$'\tAged\t0\t2' "$site/opened.html"$'\tOpened\t0\t2' \
  "$site/stays.html"$'\tStays\t0\t0' "$site/arrives.html"$'\tArrives\t0\t0')
[ "$(records "$dir/current.tw")" = "$expected" ] ||
  fail "current.tw after run 2 holds '$(records "$dir/current.tw")', expected '$expected'"

step killed
serve 3 "$(link Stays)" "$(link Later)"
stays_seen=$(first_seen "$dir/current.tw" Stays)
require open_focused "$dir"
kept_after_pass() { [ "$(records "$dir/current.tw" | cut -f2 | paste -sd ' ')" = "Stays Later" ]; }
wait_until 20 kept_after_pass || fail "run 3 kept '$(records "$dir/current.tw")', expected Stays and Later"
kill_program
serve 4 "$(link Later)"
require open_focused "$dir"
wait_until 20 archived_are Aged Opened Leaves Arrives Stays ||
  fail "after the kill the archive holds '$(records "$dir/archive.tw")', expected every link that left once"
[ "$(first_seen "$dir/archive.tw" Stays)" = "$stays_seen" ] || fail "Stays lost its first-seen time across the kill"
stop_program "run 4"
archived_are Aged Opened Leaves Arrives Stays || fail "at its end run 4 archived again: '$(records "$dir/archive.tw")'"

step damaged
damaged="$work/damaged"
program_copy "$damaged"
write_settings "$damaged" MinToTray=0
damaged_archive >"$damaged/current.tw"
cp "$damaged/current.tw" "$work/damaged-original"
stop_server
require open_program "$damaged"
damaged_archived() { [ "$("$dump" --whole "$damaged/archive.tw" | cut -f2)" = "Old one" ]; }
wait_until 10 damaged_archived || fail "with a damaged current.tw the archive holds '$(records "$damaged/archive.tw")'"
wait_until 10 cmp -s "$work/damaged-original" "$damaged/current.tw.damaged" ||
  fail "current.tw.damaged does not hold the damaged file's bytes"
stop_program "the damaged run"
[ "$(records "$damaged/current.tw")" = $'http://old.example/2\tOld two\t0\t2' ] ||
  fail "after the damaged run current.tw holds '$(records "$damaged/current.tw")'"
finish
