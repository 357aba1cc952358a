#!/usr/bin/env bash
# The real program under Xvfb with openbox, each case on a private session
# bus (fake_desktop as the tray host, and the accessibility bus, through
# which the status line is read) and on a private bus given to it as its
# system bus, where fake_system plays NetworkManager and logind. The
# interval is ten minutes, so every check after the first comes from what
# the system bus says; the site's log counts them.
# - network-back: NetworkManager says the network is back: one check within
#   a few seconds, and no other;
# - wake: logind says the machine woke, the network reachable: one check at
#   once, and none at the ten seconds a wake waits for the network at most;
# - wake-then-network: a wake while the network is down, which comes up
#   three seconds later: no check until it does, then one, and no other;
# - offline: the network down and nothing listening on the site's port: the
#   status line and the tray's tip say the program waits for the network;
#   once the network is back, with the site, one check;
# - no-system-bus: nothing listens at the system bus's address: the window
#   shows within seconds, the first check comes, nothing else does, and
#   SIGTERM ends the program with exit status 0;
# - hung-system-bus: the system bus's daemon and NetworkManager are stopped
#   (SIGSTOP) before the start: the window shows within seconds, the first
#   check comes; once both run again the network's return gives one check;
#   SIGTERM ends the program with exit status 0.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary server fake fake_system port

# A window that waited on the stopped bus would not show at all; the bound
# leaves room for a loaded machine and the sanitizer builds.
readonly shown_within_microseconds=5000000
readonly disconnected=20 online=70

requests() { front_page_requests "$work/requests.log"; }
requests_are() { [ "$(requests)" = "$1" ]; }
# expect_requests COUNT SECONDS WHAT: COUNT requests within SECONDS, and
# still COUNT two seconds later.
expect_requests() {
  wait_until "$2" requests_are "$1" || { fail "$3: $(requests) requests, expected $1"; return; }
  sleep 2
  requests_are "$1" || fail "$3: $(requests) requests in the end, expected $1"
}
network() { "$fake_system" network "$1" || fail "fake_system did not take the network state $1"; }

start_site() {
  news_page '<a href="/a.html">Alpha</a>' '<a href="/b.html">Bravo</a>' >"$work/front.html"
  start_page_server "$server" "$port" 1 "$work/requests.log" "$work/front.html" || { fail "the site did not start"; finish; }
}

# start [SIGNAL...]: the program with a ten-minute interval and its icon in
# the tray, once it watches those signals of the system bus.
start() {
  local signal
  dir="$work/program"
  program_copy "$dir"
  write_settings "$dir" MinToTray=1 RefreshTime=10 WindowX=100 WindowY=50
  require open_program "$dir" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  for signal in "$@"; do
    wait_until 20 system_bus_watched "$signal" || { fail "the program does not watch $signal"; finish; }
  done
}

# start_timed: the program started, and the window on the screen within the
# bound.
start_timed() {
  local started shown_after
  dir="$work/program"
  program_copy "$dir"
  write_settings "$dir" MinToTray=1 RefreshTime=10 WindowX=100 WindowY=50
  started=$(microseconds)
  start_program "$dir"
  wait_until 30 program_windows "$pid" >/dev/null ||
    { fail "the main window did not appear: $(tr '\n' ' ' <"$dir/output.log")"; finish; }
  shown_after=$(($(microseconds) - started))
  echo "the window showed ${shown_after} µs after the start"
  [ "$shown_after" -le "$shown_within_microseconds" ] || fail "the window showed ${shown_after} µs after the start"
}

run_case() {
  local host=127.0.0.1
  start_fake_desktop "$fake" --tray || { fail "fake_desktop did not start"; finish; }
  start_accessibility_bus || { fail "the accessibility bus did not start"; finish; }
  if [ "$1" != no-system-bus ]; then
    start_system_bus || { fail "the system bus did not start: $(cat "$work/system_bus.log")"; finish; }
  fi

  case $1 in
    network-back)
      start_fake_system "$fake_system" --network "$disconnected" || { fail "fake_system did not start"; finish; }
      start_site
      start PropertiesChanged
      expect_requests 1 20 "at the start"
      network "$online"
      expect_requests 2 5 "after the network came back"
      ;;
    wake)
      start_fake_system "$fake_system" --network "$online" --logind || { fail "fake_system did not start"; finish; }
      start_site
      start PrepareForSleep PropertiesChanged
      expect_requests 1 20 "at the start"
      "$fake_system" wake || fail "fake_system did not say the machine woke"
      expect_requests 2 5 "after the wake"
      # The ten seconds a wake may wait for the network are over.
      sleep 9
      requests_are 2 || fail "after the wake's ten seconds: $(requests) requests, expected 2"
      ;;
    wake-then-network)
      start_fake_system "$fake_system" --network "$disconnected" --logind || { fail "fake_system did not start"; finish; }
      start_site
      start PrepareForSleep PropertiesChanged
      expect_requests 1 20 "at the start"
      "$fake_system" wake || fail "fake_system did not say the machine woke"
      sleep 3
      requests_are 1 || fail "before the network came up: $(requests) requests, expected 1"
      network "$online"
      expect_requests 2 3 "after the network came up"
      sleep 7
      requests_are 2 || fail "after the wake's ten seconds: $(requests) requests, expected 2"
      ;;
    offline)
      start_fake_system "$fake_system" --network "$disconnected" || { fail "fake_system did not start"; finish; }
      : >"$work/requests.log"
      start PropertiesChanged
      local offline='^Offline: waiting for the network \(since [^)]+\)$'
      wait_until 20 status_matches "$offline" || fail "offline the status line says '$(status_text)'"
      wait_until 10 tip_matches "$fake" "^TidewickReporter\|${offline#^}" ||
        fail "offline the tray's tip says '$(tip_text "$fake")'"
      start_site
      network "$online"
      expect_requests 1 5 "after the network came back"
      ;;
    no-system-bus)
      start_site
      start_timed
      expect_requests 1 20 "at the start"
      sleep 10
      requests_are 1 || fail "$(requests) requests, expected 1"
      grep -i 'bus' "$dir/output.log" && fail "the program wrote of a bus"
      ;;
    hung-system-bus)
      start_fake_system "$fake_system" --network "$disconnected" || { fail "fake_system did not start"; finish; }
      kill -STOP "$fake_system_pid" "$system_bus_pid"
      start_site
      start_timed
      expect_requests 1 20 "at the start"
      kill -CONT "$system_bus_pid"
      # NetworkManager stays silent a while: the program asks it again.
      sleep 7
      kill -CONT "$fake_system_pid"
      wait_until 20 system_bus_watched PropertiesChanged || fail "the program does not watch NetworkManager"
      network "$online"
      expect_requests 2 5 "after the network came back"
      ;;
  esac
  stop_program "$1"
}

run_on_private_bus run_case network-back wake wake-then-network offline no-system-bus hung-system-bus
