#!/usr/bin/env bash
# The notification service replaced while the real program runs, under
# Xvfb with openbox, on a private session bus with fake_desktop as a
# desktop with notices and no tray: each batch of new headlines gives a
# notice while the window is minimised. The first service reads plain
# text, and gets the headline as written; another that reads markup takes
# its name and gets the next headline escaped; a plain one again gets the
# third as written. So the program asks each new owner of the name what it
# reads, instead of keeping the first one's answer.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary server fake port shots

# How many requests get each page before the next: the window has to be
# minimised by the end of the quiet ones, and each service replaced before
# the next batch.
readonly repeats=12
readonly first='Fish & chips "fresh" today'
readonly second='Crab & lobster "landed" at dawn'
readonly third='Oysters & mussels "sold out"'

# notice_body: the body of the service's last notice.
notice_body() { grep '^notify' "$work/desktop.log" | tail -n1 | cut -f5; }
notice_holds() { grep -qF -- "$1" <<<"$(notice_body)"; }

# serve_notices OPTION...: the notification service of the desktop, in
# place of the one before it; the log starts anew.
serve_notices() {
  if [ -n "$fake_pid" ]; then
    kill "$fake_pid"
    wait "$fake_pid" 2>/dev/null || true
  fi
  start_fake_desktop "$fake" --notifications "$@"
}

replaced_service() {
  screenshot_failures "$shots" notice_service_replaced
  news_page >"$work/quiet.html"
  news_page "<a href=\"/first.html\">$first</a>" >"$work/first.html"
  news_page "<a href=\"/second.html\">$second</a>" >"$work/second.html"
  news_page "<a href=\"/third.html\">$third</a>" >"$work/third.html"
  start_page_server "$server" "$port" "$repeats" "$work/requests.log" "$work/quiet.html" "$work/first.html" \
    "$work/second.html" "$work/third.html" || { fail "the news site did not start"; finish; }
  serve_notices || { fail "fake_desktop did not start"; finish; }

  dir="$work/program"
  program_copy "$dir"
  write_settings "$dir" MinToTray=1 RefreshTime=0 WindowX=100 WindowY=50
  require open_program "$dir"
  minimise_to_taskbar "notices"
  [ "$(front_page_requests "$work/requests.log")" -lt "$repeats" ] ||
    fail "the new links came before the window was minimised; the check needs a less busy machine"

  step plain
  wait_until 40 notice_holds "$first" ||
    fail "a service that reads plain text got '$(notice_body)', expected '$first' as written"

  step markup
  serve_notices --body-markup || { fail "the service that reads markup did not start"; finish; }
  local escaped='Crab &amp; lobster &quot;landed&quot; at dawn'
  wait_until 30 notice_holds "$escaped" ||
    fail "a service that reads markup, taking the name later, got '$(notice_body)', expected '$escaped'"

  step plain-again
  serve_notices || { fail "the plain service did not start again"; finish; }
  wait_until 30 notice_holds "$third" ||
    fail "a service that reads plain text, taking the name after one that reads markup, got '$(notice_body)', expected '$third'"

  step end
  stop_program
}

run_on_private_bus replaced_service
