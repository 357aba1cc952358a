#!/usr/bin/env bash
# The real program with "Minimize to tray" on, under Xvfb with openbox, on a
# private session bus whose StatusNotifierWatcher (fake_desktop, stopped
# with SIGSTOP after it took its name) never answers:
# - the main window is on the screen within a second of the start;
# - once the watcher runs again, the icon registers with it as an item;
# - SIGTERM ends the program with exit status 0.
set -euo pipefail
binary=$1 fake=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/x_session.sh"
. "$here/../support/program_run.sh"

# The issue's bound on how long the window may take to show.
readonly shown_within_microseconds=1000000

mapped() { xdotool search --all --onlyvisible --pid "$pid" --name '^TidewickReporter$' >/dev/null 2>&1; }

run_checks() {
  work=$(mktemp -d)
  pid="" fake_pid=""
  trap 'kill -CONT ${fake_pid:-} 2>/dev/null; kill ${pid:-} ${fake_pid:-} 2>/dev/null; rm -rf "$work"' EXIT

  "$fake" serve --tray >"$work/desktop.log" 2>&1 &
  fake_pid=$!
  wait_until 10 grep -qs '^ready$' "$work/desktop.log" || { fail "fake_desktop did not start"; finish; }
  kill -STOP "$fake_pid"

  dir="$work/program"
  mkdir "$dir"
  cp "$binary" "$dir/"
  printf 'MinToTray=1\r\nRefreshTime=10\r\nRefreshUnits=0\r\nWindowX=100\r\nWindowY=50\r\n' >"$dir/tw.bin"
  local started shown_after
  started=$(microseconds)
  (cd / && exec "$dir/TidewickReporter") >"$dir/output.log" 2>&1 &
  pid=$!
  wait_until 30 mapped || { fail "the main window did not appear: $(tr '\n' ' ' <"$dir/output.log")"; finish; }
  shown_after=$(($(microseconds) - started))
  [ "$shown_after" -le "$shown_within_microseconds" ] ||
    fail "the window showed ${shown_after} µs after the start while the tray's watcher was stopped"
  grep -q '^item' "$work/desktop.log" && fail "an item registered with a stopped watcher"

  kill -CONT "$fake_pid"
  wait_until 10 grep -q '^item' "$work/desktop.log" ||
    fail "the icon did not register once the watcher answered: $(tr '\n' ' ' <"$work/desktop.log")"

  end_with_signal "$pid" TERM
  [ "$exit_status" = 0 ] || fail "the program ended after SIGTERM with '$exit_status', expected 0"
}

if [ $# -ge 3 ]; then
  # Inside dbus-run-session, on the display of the outer run.
  run_checks
  finish
fi

start_x_session
dbus-run-session -- "$0" "$binary" "$fake" inside || failures=$((failures + 1))
finish
