# Sourced by end-to-end scripts: front pages of the news site on loopback,
# served by page_sequence_server.

# news_page LINK...: an HTML front page with each anchor tag given in a
# paragraph of its own, in that order.
news_page() {
  printf '<html><body><h1>News</h1>\n'
  for link in "$@"; do printf '<p>%s</p>\n' "$link"; done
  printf '</body></html>\n'
}

# start_page_server SERVER PORT REPEAT LOG PAGE...: page_sequence_server
# serving each page REPEAT times, the last one for ever, and logging the
# requests in LOG (emptied first). Sets server_pid and returns once it
# listens; false, with its output printed, when it did not start.
start_page_server() {
  local server=$1 port=$2 repeat=$3 log=$4
  shift 4
  : >"$log"
  "$server" "$port" "$repeat" "$log" "$@" >"$log.out" 2>&1 &
  server_pid=$!
  wait_until 10 grep -qs listening "$log.out" || { cat "$log.out"; return 1; }
}

# front_page_requests LOG: how many times the front page was asked for.
front_page_requests() { grep -c ' GET / ' "$1" || true; }
