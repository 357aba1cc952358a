#!/usr/bin/env bash
# The real program watches a news site on loopback that changes its front
# page step by step, answering once with an empty page in between (a failed
# check that changes nothing), and is closed with SIGTERM. Its archive then
# holds the complete records of the damaged archive it found at start,
# followed by exactly the links that left the page, in the order they left,
# with their marks. The site's log shows how the program asked for the page.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary server dump port
start_x_session

dir="$work/program"
mkdir -p "$work/pages"
program_copy "$dir"
write_settings "$dir" MinToTray=0 RefreshTime=0 FilterType=0 FilterValue=Golf

damaged_archive >"$dir/archive.tw"

alpha='<a href="/news/a.html?ref=http://x">Alpha</a>'
bravo='<a href="https://other.example/b">Bravo</a>'
charlie='<A HREF=//cdn.example/c class=x><b>Charlie</b></A>'
delta='<a href="d.html">Delta</a>'
echo_='<a href="/e.html">Echo</a>'
foxtrot='<a href="/f.html">Foxtrot</a>'
golf='<a href="/g.html">Golf</a>'
news_page "$alpha" "$bravo" "$charlie" "$delta" >"$work/pages/1.html"
news_page "$bravo" "$charlie" "$delta" "$echo_" "$golf" >"$work/pages/2.html"
news_page "$charlie" "$delta" "$echo_" "$foxtrot" >"$work/pages/3.html"
news_page "$delta" "$echo_" "$foxtrot" >"$work/pages/4.html"
: >"$work/pages/empty.html"

log="$work/requests.log"
start_page_server "$server" "$port" 3 "$log" "$work"/pages/{1,2,empty,3,4}.html || exit 1

started=$(date +%s)
open_program "$dir" || true

# Fifteen requests walk through the five answers; two more give the
# foreground worker time for the passes that follow the last change.
wait_until 60 front_page_requests_reach "$log" 17 ||
  fail "only $(front_page_requests "$log") front-page requests in 60 s"
sleep 2.5

stop_program
ended=$(date +%s)

# The archive: the old whole records, then what left the page, in order.
expected=$(printf '%s\n' \
  $'http://old.example/1\tOld one\t0\t1\t1\t1120435200' \
  $'http://old.example/2\tOld two\t1\t0\t2\t1120435260' \
  $'http://127.0.0.1:'"$port"$'/news/a.html?ref=http://x\tAlpha\t0\t1\t1' \
  $'https://other.example/b\tBravo\t0\t1\t1' \
  $'http://cdn.example/c\tCharlie\t0\t1\t1')
actual=$("$dump" "$dir/archive.tw" | awk -F'\t' -v from="$started" -v to="$ended" '
  NR <= 2 { print; next }
  { ok = ($6 >= from && $6 <= to) ? "" : "\tfirstSeen " $6 " outside the run"
    print $1 "\t" $2 "\t" $3 "\t" $4 "\t" $5 ok }')
if [ "$actual" != "$expected" ]; then
  fail "the archive does not hold what left the page"
  diff <(echo "$expected") <(echo "$actual") || true
fi

# How the page was asked for: the maker's page once, first; then the front
# page with the agent name, no cache headers, about a second apart.
first=$(grep -m1 ' GET ' "$log" || true)
case "$first" in
  *" GET /maker/"*) ;;
  *) fail "the first request was not the version check: $first" ;;
esac
while read -r line; do
  case "$line" in
    *"[User-Agent: Microsoft Internet Explorer]"*) ;;
    *) fail "a request without the agent name: $line" ;;
  esac
  case "$line" in
    *"[Cache-Control:"* | *"[Pragma:"* | *"[If-"*) fail "a request with cache headers: $line" ;;
  esac
done < <(grep ' GET / ' "$log")
gaps=$(grep ' GET / ' "$log" | awk '{ if (NR > 1 && $1 - last < 0.9) print $1 - last; last = $1 }')
[ -z "$gaps" ] || fail "front-page requests closer than the one-second step: $gaps"

if [ "$failures" -ne 0 ]; then
  echo "--- requests"; cat "$log"
fi
finish
