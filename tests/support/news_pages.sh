# Sourced by end-to-end scripts: the news site on loopback, its front pages
# served by page_sequence_server or the sample site's own.

# news_page LINK...: an HTML front page with each anchor tag given in a
# paragraph of its own, in that order.
news_page() {
  printf '<html><body><h1>News</h1>\n'
  for link in "$@"; do printf '<p>%s</p>\n' "$link"; done
  printf '</body></html>\n'
}

# stream_pages DIR COUNT [TAIL]: the front pages DIR/1.html to COUNT.html,
# each with two links of its own, "Page N first TAIL" and "Page N second
# TAIL", so that every page replaces the links of the one before; sets
# pages to their paths, in order.
stream_pages() {
  local n
  pages=()
  for n in $(seq "$2"); do
    news_page "<a href=\"/$n/x.html\">Page $n first${3:+ $3}</a>" \
      "<a href=\"/$n/y.html\">Page $n second${3:+ $3}</a>" >"$1/$n.html"
    pages+=("$1/$n.html")
  done
}

# start_listening OUTPUT COMMAND...: starts a site that says "listening"
# once it takes connections, with its output in OUTPUT; sets server_pid and
# returns once it listens; false, with its output printed, when it did not
# start.
start_listening() {
  local output=$1
  shift
  "$@" >"$output" 2>&1 &
  server_pid=$!
  wait_until 10 grep -qs listening "$output" || { cat "$output"; return 1; }
}

# start_page_server SERVER PORT REPEAT LOG PAGE...: page_sequence_server
# serving each page REPEAT times, the last one for ever, and logging the
# requests in LOG (emptied first), as start_listening starts it.
start_page_server() {
  : >"$4"
  start_listening "$4.out" "$@"
}

# start_sample_site SITE PORT [OPTION...]: the sample site on PORT with
# those options, as start_listening starts it, its output in $work/site.out.
start_sample_site() { start_listening "$work/site.out" "$1" --port "${@:2}"; }

# front_page_requests LOG: how many times the front page was asked for.
front_page_requests() { grep -c ' GET / ' "$1" || true; }

# front_page_requests_reach LOG COUNT: true once the front page was asked
# for COUNT times or more.
front_page_requests_reach() { [ "$(front_page_requests "$1")" -ge "$2" ]; }
