#!/usr/bin/env bash
# The archive survives a killed program. The real program watches a news
# site on loopback whose links leave the page, and is killed with SIGKILL:
# a few seconds after links were handed to the archive they are in the file,
# and the next start finds them. A damaged archive found at start is kept
# beside the rewritten one, and temporary files of a killed save are removed
# at start while every other file stays. Killed at random moments during a
# stream of batches, the file always loads whole.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary server dump port
start_x_session

# start_server LOG PAGE...: the site serves each page $repeat times, the
# last one for ever.
start_server() { start_page_server "$server" "$port" "$repeat" "$@" || exit 1; }

# copy_to DIR: a copy of the program that fetches the page every second.
copy_to() {
  program_copy "$1"
  write_settings "$1" MinToTray=0 RefreshTime=0
}

# --- Killed a few seconds after the hand-off; a damaged archive and
# leftover temporaries at start.
dir="$work/program"
mkdir -p "$work/pages"
copy_to "$dir"
damaged_archive >"$dir/archive.tw"
cp "$dir/archive.tw" "$work/damaged-original"
leftovers=(.archive.tw.tw-tmp-a1B2c3 .archive.tw.tw-tmp-XXXXXX .tw.bin.tw-tmp-Q9w8E7)
near_misses=(archive.tw.backup tw.bin.2024Q1 archive.tw.abcdef archive.tw.a1B2c3 archive.tw.bak archive.tw.old
  .archive.tw.tw-tmp-abcde archive.tw.tw-tmp-abcdef tw.bin.1234567 notes.txt)
for name in "${leftovers[@]}" "${near_misses[@]}"; do
  printf 'bytes of %s\n' "$name" >"$dir/$name"
done

repeat=3
news_page '<a href="/a.html">Alpha</a>' '<a href="/b.html">Bravo</a>' '<a href="/c.html">Charlie</a>' >"$work/pages/1.html"
news_page '<a href="/c.html">Charlie</a>' '<a href="/d.html">Delta</a>' >"$work/pages/2.html"
log="$work/requests.log"
start_server "$log" "$work/pages/1.html" "$work/pages/2.html"

open_program "$dir" || true
for name in "${leftovers[@]}"; do
  [ ! -e "$dir/$name" ] || fail "the leftover temporary $name is still there"
done
for name in "${near_misses[@]}"; do
  [ "$(cat "$dir/$name" 2>/dev/null)" = "bytes of $name" ] || fail "$name was touched"
done

# The fourth request brings the page without Alpha and Bravo; its pass hands
# them to the archive.
wait_until 30 front_page_requests_reach "$log" 5 || fail "only $(front_page_requests "$log") front-page requests"
sleep 3
kill_program

expected=$(printf '%s\n' \
  $'http://old.example/1\tOld one\t0\t1\t1' \
  $'http://old.example/2\tOld two\t1\t0\t2' \
  $'http://127.0.0.1:'"$port"$'/a.html\tAlpha\t0\t1\t1' \
  $'http://127.0.0.1:'"$port"$'/b.html\tBravo\t0\t1\t1')
actual=$("$dump" --whole "$dir/archive.tw" | cut -f1-5) || fail "after SIGKILL the archive is not whole"
if [ "$actual" != "$expected" ]; then
  fail "after SIGKILL the archive does not hold the links handed over"
  diff <(echo "$expected") <(echo "$actual") || true
fi
cmp -s "$work/damaged-original" "$dir/archive.tw.damaged" || fail "archive.tw.damaged does not hold the original bytes"

# The next start finds them, keeps nothing more, and saves them at its end.
open_program "$dir" || true
sleep 2
stop_program "the second run"
after=$("$dump" --whole "$dir/archive.tw" | cut -f1-5) || fail "after the second run the archive is not whole"
[ "$(head -n4 <<<"$after")" = "$expected" ] || fail "the second run lost archived links"
[ ! -e "$dir/archive.tw.damaged.1" ] || fail "a whole archive was kept as damaged"
stop_server

# --- Killed at random moments during a stream of batches: every page
# replaces the links of the one before, so every pass archives some.
dir="$work/stream"
mkdir -p "$work/stream-pages"
copy_to "$dir"
stream_pages "$work/stream-pages" 80
repeat=1
start_server "$work/stream.log" "${pages[@]}"
previous=""
for round in $(seq 8); do
  open_program "$dir" || true
  sleep "$((1 + RANDOM % 3)).$((RANDOM % 10))"
  kill_program
  current=$("$dump" --whole "$dir/archive.tw") || { fail "round $round: the archive does not load whole"; continue; }
  [ "${current:0:${#previous}}" = "$previous" ] || fail "round $round: records of earlier rounds changed"
  previous=$current
done
[ -n "$previous" ] || fail "the stream archived nothing"
echo "records after the stream: $(grep -c . <<<"$previous")"
finish
