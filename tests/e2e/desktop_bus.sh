#!/usr/bin/env bash
# The real program on the desktops it meets, each on a private session bus
# of its own (dbus-run-session) with fake_desktop playing the desktop's
# D-Bus side, under Xvfb with openbox:
# - status-notifier: a StatusNotifierWatcher with a host and a notification
#   service (KDE Plasma, LXQt, GNOME with AppIndicator). The window's icon
#   registers as an item with the tip "TidewickReporter" and a menu of five
#   entries; minimising hides the window; one batch of new headlines gives
#   one Notify with the program's icon, the whole first headline and "and
#   1 more", and the actions default, Open and Show; a click on that notice
#   brings the window back, a click on another one does not;
#   so does the host's Activate; the menu's Quit ends the program with both
#   files written.
# - xembed: trayer and a notification service (a light desktop with a
#   panel tray). The icon docks; minimising hides the window; the batch
#   gives a balloon of the program's own and no Notify; a click on the
#   balloon brings the window back; the icon's right-click menu has the
#   same five entries, and its Quit ends the program with both files
#   written.
# - notifications-only: no tray (GNOME without extensions). Minimising
#   leaves the window iconic; one batch gives one Notify, and its Show
#   brings the window back, another notice's does not.
# - nothing: neither. The window stays iconic, the batch shows nothing and
#   the program runs on.
# The news site serves a page without links until the window is minimised,
# then one page with two new links for ever: exactly one batch.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary server fake port app_id

# How many requests get the page without links: the window has to be up
# and minimised by then.
readonly quiet_requests=12
# Longer than a balloon's 64 bytes, which notices from the service are not
# cut to.
readonly lead_headline='Tidewick harbour board approves the long-awaited dredging plan€ again'
readonly menu_entries=$'Show TidewickReporter\nCheck Now\nOptions…\nStart at Login\nQuit'

# run_scenario NAME: one desktop, on the private bus this script was
# started on.
run_scenario() {
  local scenario=$1 dir options=() tray=none
  case $scenario in
    status-notifier) options=(--tray --notifications) tray=status-notifier ;;
    xembed) options=(--notifications) tray=xembed ;;
    notifications-only) options=(--notifications) ;;
  esac

  news_page >"$work/quiet.html"
  news_page "<a href=\"/lead.html\">$lead_headline</a>" '<a href="/second.html">Second new headline</a>' >"$work/news.html"
  start_page_server "$server" "$port" "$quiet_requests" "$work/requests.log" "$work/quiet.html" "$work/news.html" ||
    { fail "$scenario: the news site did not start"; return; }

  : >"$work/desktop.log"
  if [ ${#options[@]} -gt 0 ]; then
    start_fake_desktop "$fake" "${options[@]}" ||
      { fail "$scenario: fake_desktop did not start: $(cat "$work/desktop.log")"; return; }
  fi
  if [ "$tray" = xembed ]; then
    start_tray || { fail "xembed: trayer did not start"; return; }
  fi

  dir="$work/program"
  program_copy "$dir"
  write_settings "$dir" MinToTray=1 RefreshTime=0 WindowX=100 WindowY=50
  open_program "$dir" || return

  case $tray in
    status-notifier)
      wait_until 10 grep -q '^item' "$work/desktop.log" ||
        fail "status-notifier: the window's tray icon registered no item with the watcher"
      check_menu_and_tip
      ;;
    xembed)
      wait_until 10 tray_icon "$pid" >/dev/null || { fail "xembed: no icon docked in trayer's panel"; return; }
      ;;
  esac

  if [ "$tray" != none ]; then
    xdotool windowminimize "$window"
    wait_until 10 withdrawn ||
      fail "$scenario: minimising left the window '$(window_state "$window")', expected it hidden in the tray"
  else
    minimise_to_taskbar "$scenario"
  fi
  local requests
  requests=$(front_page_requests "$work/requests.log")
  [ "$requests" -lt "$quiet_requests" ] ||
    fail "$scenario: the new links were served before the window was minimised ($requests requests); the check needs a less busy machine"

  # The batch comes one request after the quiet pages; two more passes show
  # that it stays one notice.
  wait_until 40 front_page_requests_reach "$work/requests.log" $((quiet_requests + 3)) ||
    fail "$scenario: the program stopped asking for the page"
  sleep 1
  running || { fail "$scenario: the program ended after the new links arrived: $(tail -n 40 "$dir/output.log")"; pid=""; return; }

  local notices expected=0
  notices=$(grep -c '^notify' "$work/desktop.log" || true)
  [ ${#options[@]} -gt 0 ] && [ "$tray" != xembed ] && expected=1
  [ "$notices" = "$expected" ] ||
    fail "$scenario: $notices notices from the service for one batch of new headlines, expected $expected: $(cat "$work/desktop.log")"
  if [ "$expected" = 1 ]; then
    # The program's icon, the whole headline isolated for bidi (U+2068 ...
    # U+2069), the rest counted on a line of its own, and the actions: the
    # click on the notice, Open and Show.
    local notice
    notice=$(printf 'notify\tTidewickReporter\t%s\tNew Tidewick Headline\t\xe2\x81\xa8%s\xe2\x81\xa9\\nand 1 more\t%s\t10000' \
      "$app_id" "$lead_headline" 'default,Show TidewickReporter,open,Open,show,Show')
    grep -qxF "$notice" "$work/desktop.log" ||
      fail "$scenario: the notice was '$(grep '^notify' "$work/desktop.log" | tr '\t' '|')', expected '$(tr '\t' '|' <<<"$notice")'"
  fi
  iconic || withdrawn || fail "$scenario: the notice changed the window to '$(window_state "$window")'"

  case $scenario in
    status-notifier | notifications-only)
      # The notice is the desktop's to show; the program draws no balloon
      # of its own.
      ! balloon "$pid" >/dev/null || fail "$scenario: the program drew a balloon window of its own"
      # A click on the notice itself; without a tray, its Show.
      local restore=default
      [ "$scenario" = status-notifier ] || restore=show
      "$fake" click-notice other "$restore" || fail "$scenario: the service could not report a click"
      sleep 1
      iconic || withdrawn || fail "$scenario: $restore on a notice not the program's changed the window to '$(window_state "$window")'"
      "$fake" click-notice last "$restore" || fail "$scenario: the service could not report a click"
      wait_until 10 shown || fail "$scenario: $restore on the notice left the window '$(window_state "$window")', expected it shown"
      ;;
    xembed)
      click_balloon
      ;;
    nothing)
      ! balloon "$pid" >/dev/null || fail "$scenario: the program drew a balloon window of its own"
      xdotool windowactivate "$window" 2>/dev/null || true
      wait_until 10 shown || fail "$scenario: the taskbar's restore did not bring the window back: '$(window_state "$window")'"
      ;;
  esac

  case $tray in
    status-notifier)
      xdotool windowminimize "$window"
      wait_until 10 withdrawn || fail "status-notifier: minimising again left the window '$(window_state "$window")'"
      local activated
      activated=$("$fake" activate 2>&1) || fail "status-notifier: the host could not activate the item: $activated"
      # The item is the program's own, with its name as the title.
      [[ $activated == activated$'\t'*$'\t'TidewickReporter ]] ||
        fail "status-notifier: the host activated '$(tr '\t' '|' <<<"$activated")', expected the item titled TidewickReporter"
      wait_until 10 shown || fail "status-notifier: the host's activation left the window '$(window_state "$window")', expected it shown"
      frame_at 100 50 || fail "status-notifier: restored at $(frame_origin "$window"), expected where it was: 100 50"
      quit_from_menu click_quit_over_the_bus
      ;;
    xembed)
      quit_from_menu click_quit_in_the_icons_menu
      ;;
    none)
      stop_program "$scenario"
      [ "$exit_status" = 0 ] || tail -n 40 "$dir/output.log"
      ;;
  esac
  tr '\t' '|' <"$work/desktop.log" | sed 's/^/  desktop: /'
}

# The item names a real menu, as a host reads it on a right-click, with the
# five entries in order; its tip starts with the program's name.
check_menu_and_tip() {
  local menu tip
  menu=$("$fake" menu 2>&1) || fail "status-notifier: the host could not read the item's menu: $menu"
  grep -q $'^menu\t.*\t/' <<<"$menu" && ! grep -q NO_DBUSMENU <<<"$menu" ||
    fail "status-notifier: the item names no menu: $(tr '\t\n' '| ' <<<"$menu")"
  [ "$(sed -n 's/^entry\t[0-9]*\t\([^\t]*\).*/\1/p' <<<"$menu")" = "$menu_entries" ] ||
    fail "status-notifier: the menu's entries are '$(tr '\t\n' '| ' <<<"$menu")', expected '$(tr '\n' '|' <<<"$menu_entries")'"
  tip=$("$fake" tooltip 2>&1) || fail "status-notifier: the host could not read the item's tip: $tip"
  [[ $tip == tooltip$'\t'*$'\t'TidewickReporter$'\t'* || $tip == tooltip$'\t'*$'\t'TidewickReporter\\n* ]] ||
    fail "status-notifier: the item's tip is '$(tr '\t' '|' <<<"$tip")', expected it to start with TidewickReporter"
}

# The balloon by the docked icon, clicked: the window comes back.
click_balloon() {
  if ! wait_until 15 balloon "$pid" >/dev/null; then
    fail "xembed: no balloon by the tray icon for the new headlines"
    return
  fi
  click_middle "$(balloon "$pid")" click 1
  wait_until 10 shown || fail "xembed: a click on the balloon left the window '$(window_state "$window")', expected it shown"
}

click_quit_over_the_bus() { "$fake" click Quit; }

# A right-click on the icon opens its menu; the last of its five entries
# is Quit.
click_quit_in_the_icons_menu() {
  local icon mx my mw mh
  icon=$(tray_icon "$pid") || { echo "no icon"; return 1; }
  click_middle "$icon" click 3
  wait_until 5 popup_menu "$pid" >/dev/null || { echo "no menu after a right-click on the icon"; return 1; }
  read -r mx my mw mh <<<"$(frame_geometry "$(popup_menu "$pid")")"
  xdotool mousemove $((mx + mw / 2)) $((my + mh * 9 / 10))
  sleep 0.3
  xdotool click 1
}

# quit_from_menu CLICK: the menu's Quit ends the program as closing the
# window does: exit status 0, and the settings written on the way out (the
# archive is written through, so the end leaves it as it is).
quit_from_menu() {
  touch "$work/before-quit"
  sleep 1
  local clicked
  clicked=$("$1" 2>&1) || fail "$scenario: could not click Quit: $clicked"
  ends_by_itself 30 "Quit in $scenario" || return 0
  [ "$exit_status" = 0 ] || tail -n 40 "$dir/output.log"
  [ "$dir/tw.bin" -nt "$work/before-quit" ] || fail "$scenario: Quit did not write tw.bin"
}

run_on_private_bus run_scenario status-notifier xembed notifications-only nothing
