#!/usr/bin/env bash
# scripts/run on the program of this build, as a user runs it from a
# terminal (a session of its own; Ctrl-C is SIGINT to its process group):
# - without a display it starts its own X server, window manager and tray,
#   prints where its picture of the whole screen went once the headlines are
#   shown, and keeps running; the picture is the screen as it is; with
#   --offer-upgrade (given as the fourth argument where the build makes the
#   demo installer) the offer is on that screen;
# - Ctrl-C, or closing the terminal (SIGHUP to its process group), ends the
#   program the ordinary way (its settings are written) and every process
#   the script started, so a second run right after works;
# - with a display it opens the program there and takes no picture;
# - either way, given no session bus, it gives the program one of its own
#   that ends with the run (so none is started through X11 autolaunch,
#   where dbus-x11 is installed, to outlive it).
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary site cache offer_upgrade=
runner=""
unset DISPLAY WAYLAND_DISPLAY

# A build directory as scripts/run reads it, with a copy of the program so
# that its files stay in this test's directory.
build="$work/build"
mkdir -p "$build/src" "$build/tools/sample-site"
cp "$binary" "$(dirname "$binary")/tidewick-http.so" "$build/src/"
ln -s "$site" "$build/tools/sample-site/"
cp "$cache" "$build/"
port=$(sed -n 's/^TIDEWICK_SAMPLE_SITE_PORT:STRING=//p' "$cache")

left_over() { ps -o pid= -s "$runner" 2>/dev/null | grep -q .; }
stop_runner() {
  [ -n "$runner" ] || return 0
  kill -TERM "$runner" 2>/dev/null || true
  wait_while 30 kill -0 "$runner" 2>/dev/null || true
  pkill -KILL -s "$runner" 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  runner=""
}
trap 'stop_runner; end_test_session' EXIT

site_answers() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }
site_answers && { fail "something already answers on port $port"; finish; }

# start_run ARGUMENTS...: scripts/run with the build above; sets runner,
# the id of its session, and output, the file that takes what it prints.
start_run() {
  output="$work/run$((++runs)).out"
  # Started in the background, the script ignores SIGINT at first; it must
  # still end at a Ctrl-C.
  TIDEWICK_BUILD_DIR=$build setsid "$here/../../scripts/run" "$@" >"$output" 2>&1 &
  runner=$!
}
runs=0

# end_run SIGNAL WHAT: the signal to the runner's process group, as a
# terminal sends it; the script must end with exit status 0 within 30 s,
# leaving no process behind, the port free and the program's settings
# written.
end_run() {
  rm -f "$build/src/tw.bin"
  kill -"$1" -- "-$runner"
  if ! wait_while 30 kill -0 "$runner" 2>/dev/null; then
    fail "$2: still running 30 s after SIG$1"
    stop_runner
    return 0
  fi
  local status=0
  wait "$runner" || status=$?
  [ "$status" = 0 ] || fail "$2: ended with $status after SIG$1: $(tr '\n' ' ' <"$output")"
  wait_while 5 left_over || fail "$2: left behind: $(ps -o pid=,args= -s "$runner" | tr '\n' ';')"
  ! site_answers || fail "$2: the sample site still answers"
  [ -s "$build/src/tw.bin" ] || fail "$2: the program did not write its settings"
  runner=""
}

screenshot_line() { grep -qx "Screenshot: $build/screenshot.png" "$output"; }
screenshot_or_end() { screenshot_line || ! kill -0 "$runner" 2>/dev/null; }
program() { pgrep -s "$runner" -f '/TidewickReporter$'; }
# on_own_session_bus WHAT: the program has a session bus, served by a bus
# daemon the run started.
on_own_session_bus() {
  grep -qz '^DBUS_SESSION_BUS_ADDRESS=unix:' "/proc/$(program)/environ" ||
    fail "$1: the program was given no session bus"
  pgrep -s "$runner" -x dbus-daemon >/dev/null || fail "$1: no session bus of the run's own"
}

for run in INT "HUP $offer_upgrade"; do
  read -r signal args <<<"$run"
  label="without a display${args:+, $args}, SIG$signal"
  start_run $args
  wait_until 150 screenshot_or_end || true
  if ! screenshot_line; then
    fail "$label: no screenshot: $(tr '\n' ' ' <"$output")"
    stop_runner
    continue
  fi
  ! grep -q 'no headlines' "$output" || fail "$label: $(grep 'no headlines' "$output")"
  export DISPLAY
  DISPLAY=$(sed -n 's/^The program runs on the virtual display \(:[0-9]*\);.*/\1/p' "$output")
  [ -n "$DISPLAY" ] || fail "$label: the virtual display is not named"
  size=$(identify -format '%w %h' "$build/screenshot.png")
  [ "$size" = "$(xdotool getdisplaygeometry)" ] ||
    fail "$label: the picture is $size, the screen $(xdotool getdisplaygeometry)"
  import -window root "$work/now.png"
  [ "$(compare -metric AE "$build/screenshot.png" "$work/now.png" null: 2>&1)" = 0 ] ||
    fail "$label: the picture differs from the screen"
  # The first letters of ten rows or more, left of where the offer sits.
  window=$(main_window "$(program)") && [ "$(text_rows "$window" 15 50 25 200)" -ge 70 ] ||
    fail "$label: the current list shows no headlines"
  if [ -n "$args" ]; then
    xdotool search --onlyvisible --name '^New Version Available$' >/dev/null || fail "$label: the offer is not on the screen"
  fi
  tray_icon "$(program)" >/dev/null || fail "$label: the icon is not in the tray"
  on_own_session_bus "$label"
  sleep 2
  kill -0 "$runner" 2>/dev/null || fail "$label: the script ended after the picture"
  unset DISPLAY
  end_run "$signal" "$label"
done

label="with a display"
start_x_session
rm -f "$build/screenshot.png"
start_run
if wait_until 30 program >/dev/null && main_window "$(program)" >/dev/null; then
  ! pgrep -s "$runner" -x Xvfb >/dev/null || fail "$label: the script started an X server of its own"
  on_own_session_bus "$label"
  sleep 2
  [ ! -e "$build/screenshot.png" ] || fail "$label: the script took a picture"
  ! grep -q Screenshot "$output" || fail "$label: $(grep Screenshot "$output")"
  end_run INT "$label"
else
  fail "$label: the program's window did not appear on $DISPLAY: $(tr '\n' ' ' <"$output")"
fi
finish
