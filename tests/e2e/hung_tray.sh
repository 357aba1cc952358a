#!/usr/bin/env bash
# The real program with "Minimize to tray" on, under Xvfb with openbox, on a
# private session bus whose StatusNotifierWatcher (fake_desktop, stopped
# with SIGSTOP after it took its name) never answers:
# - the main window is on the screen within seconds of the start, not after
#   D-Bus's 25-second call time-out;
# - once the watcher runs again, the icon registers with it as an item;
# - SIGTERM ends the program with exit status 0.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary fake

# A window that waited for the stopped watcher would show only after D-Bus's
# 25 s time-out. The bound leaves room for a loaded machine and the sanitizer
# builds; on a quiet machine the window shows in well under a second.
readonly shown_within_microseconds=5000000

mapped() { program_windows "$pid" >/dev/null; }

run_checks() {
  start_fake_desktop "$fake" --tray || { fail "fake_desktop did not start"; finish; }
  kill -STOP "$fake_pid"

  dir="$work/program"
  program_copy "$dir"
  write_settings "$dir" MinToTray=1 WindowX=100 WindowY=50
  local started shown_after
  started=$(microseconds)
  start_program "$dir"
  wait_until 30 mapped || { fail "the main window did not appear: $(tr '\n' ' ' <"$dir/output.log")"; finish; }
  shown_after=$(($(microseconds) - started))
  echo "the window showed ${shown_after} µs after the start"
  [ "$shown_after" -le "$shown_within_microseconds" ] ||
    fail "the window showed ${shown_after} µs after the start while the tray's watcher was stopped"
  grep -q '^item' "$work/desktop.log" && fail "an item registered with a stopped watcher"

  kill -CONT "$fake_pid"
  wait_until 10 grep -q '^item' "$work/desktop.log" ||
    fail "the icon did not register once the watcher answered: $(tr '\n' ' ' <"$work/desktop.log")"

  stop_program
}

run_on_private_bus run_checks
