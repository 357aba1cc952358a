#!/usr/bin/env bash
# What the program says about the news site, in the real program under Xvfb
# with openbox, on a private session bus with fake_desktop as the desktop's
# tray host and with the accessibility bus, through which the status line is
# read as a screen reader reads it:
# - nothing listens on the site's port: within one check the status line
#   and the tray icon's tip name the host and "connection refused";
# - the site starts: F5 gives exactly one request, and the status says
#   "Checked" with the number of headlines; twenty clicks on the tray menu's
#   "Check Now" right after it give none, and a click ten seconds after that
#   check gives exactly one more;
# - a site that takes the connection and never answers: F5 shows
#   "Checking", a second F5 during that download gives no request, the
#   window answers meanwhile, and the status says "timed out" once the HTTP
#   layer gives up on the stalled transfer.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary server fake port shots

requests() { front_page_requests "$work/requests.log"; }
requests_are() { [ "$(requests)" = "$1" ]; }

# hanging_site PORT LOG: takes every connection and never answers, logging
# one line per connection; started as start_listening starts a site.
hanging_site() {
  start_listening "$2.out" /usr/bin/python3 -c '
import socket, sys
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", int(sys.argv[1])))
server.listen(8)
print("listening", flush=True)
held = []
with open(sys.argv[2], "a") as log:
    while True:
        connection, _ = server.accept()
        held.append(connection)
        print("connection", file=log, flush=True)
' "$1" "$2"
}

run_checks() {
  screenshot_failures "$shots" check_status
  local host=127.0.0.1

  start_fake_desktop "$fake" --tray || { fail "fake_desktop did not start"; finish; }
  start_accessibility_bus || { fail "the accessibility bus did not start"; finish; }

  dir="$work/program"
  program_copy "$dir"
  write_settings "$dir" MinToTray=1 RefreshTime=10 WindowX=100 WindowY=50
  require open_program "$dir" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

  step site-down
  local refused="^Cannot reach $host: connection refused \(since [^)]+\) · next try "
  wait_until 20 status_matches "$refused" || fail "with nothing listening the status line says '$(status_text)'"
  wait_until 10 tip_matches "$fake" "^TidewickReporter\|${refused#^}" ||
    fail "with nothing listening the tray's tip says '$(tip_text "$fake")'"

  step check-now
  news_page '<a href="/a.html">Alpha</a>' '<a href="/b.html">Bravo</a>' '<a href="/c.html">Charlie</a>' >"$work/front.html"
  start_page_server "$server" "$port" 1 "$work/requests.log" "$work/front.html" || { fail "the site did not start"; finish; }
  activate "$window"
  check_now_until 15 requests_are 1 || fail "F5 gave $(requests) requests, expected 1"
  local checked="^Checked [^ ]+ · 3 headlines · next check "
  wait_until 10 status_matches "$checked" || fail "after F5 the status line says '$(status_text)'"
  wait_until 10 tip_matches "$fake" "^TidewickReporter\|${checked#^}" || fail "after F5 the tray's tip says '$(tip_text "$fake")'"
  sleep 1
  requests_are 1 || fail "F5 gave $(requests) requests, expected 1"

  step tray-check-now
  local click clicks=()
  for click in $(seq 20); do
    "$fake" click "Check Now" >/dev/null &
    clicks+=($!)
  done
  wait "${clicks[@]}"
  sleep 1
  requests_are 1 || fail "20 clicks on Check Now right after a check gave $(($(requests) - 1)) requests, expected none"
  status_matches "$checked" || fail "after the answered clicks the status line says '$(status_text)'"
  click_check_now_then() { "$fake" click "Check Now" >/dev/null; sleep 1; requests_are 2; }
  wait_until 15 click_check_now_then || fail "Check Now ten seconds after a check gave $(($(requests) - 1)) requests, expected 1"
  sleep 1
  requests_are 2 || fail "the tray menu's Check Now gave $(($(requests) - 1)) requests, expected 1"

  step hanging-site
  stop_server
  hanging_site "$port" "$work/connections.log" || { fail "the hanging site did not start"; finish; }
  connections() { grep -c connection "$work/connections.log" 2>/dev/null || true; }
  connections_are() { [ "$(connections)" = "$1" ]; }
  check_now_until 15 connections_are 1 || fail "F5 gave $(connections) connections, expected 1"
  wait_until 5 status_matches "^Checking $host…$" || fail "during the download the status line says '$(status_text)'"
  xdotool key F5
  sleep 2
  connections_are 1 || fail "a second F5 during the download gave $(($(connections) - 1)) more connections, expected none"
  # The window answers while the download hangs: its status line is read
  # through its own thread.
  status_matches "^Checking $host…$" || fail "the window did not answer during the download: '$(status_text)'"
  wait_until 50 status_matches "^Cannot reach $host: timed out \(since " ||
    fail "after the stalled download the status line says '$(status_text)'"
  sleep 1
  connections_are 1 || fail "the F5 made during the download gave a connection after it: $(connections)"

  step end
  stop_program
}

run_on_private_bus run_checks
