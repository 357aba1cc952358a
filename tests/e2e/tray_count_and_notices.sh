#!/usr/bin/env bash
# What the tray says of headlines the user has not seen, and what a notice
# lets them do, in the real program under Xvfb with openbox, each desktop on
# a private session bus of its own with the accessibility bus, and a
# stand-in for the desktop's opener first on the program's PATH:
# - status-notifier: fake_desktop as the tray's host and the notification
#   service. While the window is in the tray, each batch of new headlines
#   gives a notice with the program's icon and the actions default, Open
#   and Show; the item's tip says "2 new headlines", then "3 new
#   headlines", above the status, and its IconPixmap changes with each
#   count, at every tray size. Open on a notice that is not the program's,
#   or sent by another program than the service, opens nothing; on the
#   first notice it opens that notice's first
#   headline (not the latest), with the window left in the tray; on the
#   second, with an opener that fails, a message names the address. Once
#   the window has been looked at, the tip and the pictures are the plain
#   ones again.
# - xembed: trayer's panel. While headlines are unseen, the docked icon
#   shows the badge and its tooltip reads "TidewickReporter", "2 new
#   headlines" and the status; once the window has been looked at, both
#   are as before.
# The news site serves a page without links until the window is in the
# tray, then a page with two new links, then (status-notifier) one with a
# third.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary server fake port app_id shots

# How many requests get each page before the next: the window has to be up
# and in the tray by the end of the quiet ones.
readonly repeats=12
readonly actions='default,Show TidewickReporter,open,Open,show,Show'

# notices: how many notices the service was asked for.
notices() { grep -c '^notify' "$work/desktop.log" || true; }
notices_are() { [ "$(notices)" = "$1" ]; }

# item_icon: "sizes digest" of the item's IconPixmap, and its IconName
# first when it names one.
item_icon() { "$fake" icon 2>/dev/null | cut -f3- | sed 's/^\t//' | tr '\t' ' '; }
item_icon_is() { [ "$(item_icon)" = "$1" ]; }
item_icon_is_not() { local now; now=$(item_icon) && [ -n "$now" ] && [ "$now" != "$1" ]; }

opened_text() { [ ! -e "$opened" ] || tr '\n' '|' <"$opened"; }
opened_is() { [ "$(opened_text)" = "$1" ]; }

# box_window: a window of the program's other than the main window: a
# message box.
box_window() { program_windows "$pid" | grep -vx "$window"; }

# message_text: what a screen reader hears in the message box.
message_text() { accessible_objects | awk -F'\t' '$1 ~ /dialog\/label$|alert\/label$/ { print $2 }' | paste -sd ' '; }
message_names() { grep -qF "$1" <<<"$(message_text)"; }

# start_news_site PAGES: the quiet page, then as many of the pages with new
# links.
start_news_site() {
  news_page >"$work/quiet.html"
  news_page '<a href="/alpha.html">Alpha arrives</a>' '<a href="/bravo.html">Bravo arrives</a>' >"$work/first.html"
  news_page '<a href="/charlie.html">Charlie arrives</a>' '<a href="/alpha.html">Alpha arrives</a>' \
    '<a href="/bravo.html">Bravo arrives</a>' >"$work/second.html"
  local pages=("$work/first.html" "$work/second.html")
  start_page_server "$server" "$port" "$repeats" "$work/requests.log" "$work/quiet.html" "${pages[@]:0:$1}"
}

# into_the_tray CASE: minimises the window, which goes off the screen,
# before the quiet pages are over.
into_the_tray() {
  xdotool windowminimize "$window"
  wait_until 10 withdrawn || fail "$1: minimising left the window '$(window_state "$window")', expected it in the tray"
  [ "$(front_page_requests "$work/requests.log")" -lt "$repeats" ] ||
    fail "$1: the new links came before the window was in the tray; the check needs a less busy machine"
}

# look_at_the_window: the window shown and active, so that what it lists
# counts as seen after a while.
look_at_the_window() {
  wait_until 10 shown || fail "$scenario: the window did not come back: '$(window_state "$window")'"
  activate "$window"
}

status_notifier() {
  start_fake_desktop "$fake" --tray --notifications || { fail "fake_desktop did not start"; return; }
  start_news_site 2 || { fail "the news site did not start"; return; }
  dir="$work/program"
  program_copy "$dir"
  write_settings "$dir" MinToTray=1 RefreshTime=0 WindowX=100 WindowY=50
  opened="$work/opened.txt"
  local opener_status="$work/opener-status"
  stand_in_opener "$work/bin" "$opened" "$opener_status"
  open_program "$dir" PATH="$work/bin:$PATH" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 || return
  wait_until 10 grep -q '^item' "$work/desktop.log" || { fail "no item registered with the watcher"; return; }

  step plain
  local plain counted_two
  wait_until 10 item_icon >/dev/null
  plain=$(item_icon)
  tip_matches "$fake" '^TidewickReporter(\||$)' && ! tip_matches "$fake" 'new headline' ||
    fail "before any headline the tip says '$(tip_text "$fake")'"

  into_the_tray status-notifier

  step first-batch
  wait_until 40 notices_are 1 || { fail "no notice for the first batch: $(cat "$work/desktop.log")"; return; }
  local notice
  # The headline isolated for bidi, as the lists show it.
  notice=$(printf 'notify\tTidewickReporter\t%s\tNew Tidewick Headline\t\xe2\x81\xa8Alpha arrives\xe2\x81\xa9\\nand 1 more\t%s\t10000' \
    "$app_id" "$actions")
  grep -qxF "$notice" "$work/desktop.log" ||
    fail "the notice was '$(grep '^notify' "$work/desktop.log" | tr '\t' '|')', expected '$(tr '\t' '|' <<<"$notice")'"
  wait_until 10 tip_matches "$fake" '^TidewickReporter\|2 new headlines\|Checked ' ||
    fail "with two unseen headlines the tip says '$(tip_text "$fake")'"
  wait_until 10 item_icon_is_not "$plain" || fail "with two unseen headlines the item's icon stayed '$plain'"
  counted_two=$(item_icon)
  # A picture drawn for every tray size, and no icon name for the host to
  # look up in its theme instead.
  [[ $counted_two == 16x16,22x22,24x24,32x32,48x48\ * ]] ||
    fail "with two unseen headlines the item's icon is '$counted_two', expected a picture per tray size"

  step second-batch
  wait_until 30 notices_are 2 || { fail "no notice for the second batch: $(cat "$work/desktop.log")"; return; }
  wait_until 10 tip_matches "$fake" '^TidewickReporter\|3 new headlines\|Checked ' ||
    fail "with three unseen headlines the tip says '$(tip_text "$fake")'"
  wait_until 10 item_icon_is_not "$counted_two" || fail "the item's icon did not change from two unseen headlines to three"
  item_icon_is_not "$plain" || fail "with three unseen headlines the item's icon is the plain one"

  step open
  "$fake" click-notice other open || fail "the service could not report Open"
  "$fake" forge-notice 1 open || fail "could not send a signal in the service's name"
  sleep 2
  [ ! -s "$opened" ] || fail "Open on a notice not the program's, or from another program than the service, opened '$(opened_text)'"
  "$fake" click-notice 1 open || fail "the service could not report Open"
  local alpha="http://127.0.0.1:$port/alpha.html" charlie="http://127.0.0.1:$port/charlie.html"
  wait_until 10 opened_is "call 1|$alpha|" || fail "Open on the first notice called the opener with '$(opened_text)', expected '$alpha'"
  sleep 1
  withdrawn || fail "Open on a notice changed the window to '$(window_state "$window")', expected it left in the tray"

  step failed-open
  echo 3 >"$opener_status"
  "$fake" click-notice 2 open || fail "the service could not report Open"
  wait_until 10 opened_is "call 1|$alpha|call 1|$charlie|" ||
    fail "Open on the second notice called the opener with '$(opened_text)', expected '$charlie' after '$alpha'"
  if wait_until 10 box_window >/dev/null; then
    wait_until 10 message_names "$charlie" || fail "the message after a failed Open says '$(message_text)', expected it to name $charlie"
    activate "$(box_window | head -n 1)"
    xdotool key Return
    wait_while 10 box_window >/dev/null || fail "the message did not close on Enter"
  else
    fail "a failed Open on a notice showed no message"
  fi

  step seen
  "$fake" activate >/dev/null || fail "the host could not activate the item"
  look_at_the_window
  wait_until 15 tip_matches "$fake" '^TidewickReporter\|Checked ' ||
    fail "once the window was looked at the tip says '$(tip_text "$fake")'"
  wait_until 10 item_icon_is "$plain" || fail "once the window was looked at the item's icon is '$(item_icon)', expected '$plain'"
  stop_program status-notifier
}

# badge_pixels: how many pixels of the docked icon, as the panel shows it,
# have the badge's red (the icon's own colours are teal, white and light
# blue).
badge_pixels() {
  import -window "$icon" -depth 8 txt:- 2>/dev/null |
    sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
    awk '$1 > 150 && $2 < 100 && $3 < 100 { red++ } END { print red + 0 }'
}
badge_shows() { [ "$(badge_pixels)" -ge 20 ]; }

# tooltip_text: the tooltip Qt draws over the docked icon, as a screen
# reader hears it, its lines joined by '|'; the mouse rests on the icon
# until it shows.
tooltip_text() {
  local width height
  read -r width height <<<"$(client_size "$icon")"
  xdotool mousemove --window "$icon" $((width / 2)) $((height / 2))
  sleep 0.3
  xdotool mousemove --window "$icon" $((width / 2 + 1)) $((height / 2))
  wait_until 5 balloon "$pid" >/dev/null || return 1
  accessible_objects | awk -F'\t' '$1 ~ /tool tip$/ { print $2; exit }' | sed 's/\\n/|/g'
}
tooltip_matches() {
  local text
  text=$(tooltip_text)
  xdotool mousemove 640 400
  wait_while 5 balloon "$pid" >/dev/null || true
  grep -qE "$1" <<<"$text"
}

xembed() {
  start_tray || { fail "trayer did not start"; return; }
  start_news_site 1 || { fail "the news site did not start"; return; }
  dir="$work/program"
  program_copy "$dir"
  write_settings "$dir" MinToTray=1 RefreshTime=0 WindowX=100 WindowY=50
  open_program "$dir" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 || return
  wait_until 10 tray_icon "$pid" >/dev/null || { fail "no icon docked in trayer's panel"; return; }
  icon=$(tray_icon "$pid")

  step plain
  wait_until 10 tooltip_matches '^TidewickReporter(\||$)' || fail "before any headline the tooltip says '$(tooltip_text)'"
  badge_shows && fail "before any headline the docked icon shows a badge"

  into_the_tray xembed

  step counted
  wait_until 40 front_page_requests_reach "$work/requests.log" $((repeats + 1)) || fail "the program stopped asking for the page"
  wait_until 10 badge_shows || fail "with unseen headlines the docked icon shows no badge"
  # The balloon for the batch is a window of the tooltip's kind; it goes
  # first.
  wait_while 15 balloon "$pid" >/dev/null || fail "the balloon stayed for more than 15 s"
  wait_until 10 tooltip_matches '^TidewickReporter\|2 new headlines\|Checked ' ||
    fail "with two unseen headlines the tooltip says '$(tooltip_text)'"

  step seen
  click_middle "$icon" click --repeat 2 --delay 80 1
  look_at_the_window
  wait_while 15 badge_shows || fail "once the window was looked at the docked icon still shows a badge"
  wait_until 10 tooltip_matches '^TidewickReporter\|Checked ' || fail "once the window was looked at the tooltip says '$(tooltip_text)'"
  stop_program xembed
}

run_case() {
  scenario=$1
  screenshot_failures "$shots" "tray_count_and_notices-$scenario"
  start_accessibility_bus || { fail "the accessibility bus did not start"; return; }
  "$scenario"
  [ ! -e "$work/desktop.log" ] || tr '\t' '|' <"$work/desktop.log" | sed 's/^/  desktop: /'
}

run_on_private_bus run_case status_notifier xembed
