#!/usr/bin/env bash
# The real program on native Wayland, under a headless weston with no X
# server at all: a compositor never tells a client where its window stands,
# so the position stored under X11 must survive the run untouched; the run
# itself ends normally on SIGTERM. Skipped where weston or Qt's Wayland
# platform is missing.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary

command -v weston >/dev/null || { echo "weston is not installed"; exit 77; }

# A runtime directory of its own holds the compositor's socket.
runtime="$work/runtime"
mkdir -m 700 "$runtime"
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=tidewick-test --idle-time=0 >"$work/weston.log" 2>&1 &
compositor_pid=$!
trap 'kill "$compositor_pid" 2>/dev/null || true; end_test_session' EXIT
socket_ready() { [ -S "$runtime/tidewick-test" ]; }
wait_until 10 socket_ready ||
  { fail "weston did not start: $(tr '\n' ' ' <"$work/weston.log")"; finish; }

dir="$work/program"
program_copy "$dir"
write_settings "$dir" MinToTray=0 WindowX=300 WindowY=200
# WAYLAND_DEBUG shows the client's requests: the window's title proves that
# it was made on the compositor. The program's windows draw into shared
# memory; without Qt's EGL buffer integration Mesa's software driver stays
# unloaded, whose allocations LeakSanitizer reports once EGL's end has
# unloaded it again.
start_program "$dir" DISPLAY= XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=tidewick-test QT_QPA_PLATFORM=wayland \
  QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none WAYLAND_DEBUG=client
titled() { grep -q 'xdg_toplevel@[0-9]*\.set_title("TidewickReporter")' "$dir/output.log"; }
if ! wait_until 20 titled; then
  if grep -q 'Could not find the Qt platform plugin "wayland"' "$dir/output.log"; then
    echo "Qt's Wayland platform is not installed"
    exit 77
  fi
  fail "no window on the compositor: $(grep -v '^\[' "$dir/output.log" | head -5 | tr '\n' ' ')"
  finish
fi
# Long enough for the window to be mapped and laid out.
sleep 1
stop_program
stored=$(tr -d '\r' <"$dir/tw.bin" | grep '^Window[XY]=' | tr '\n' ' ')
[ "$stored" = "WindowX=300 WindowY=200 " ] || fail "the stored position became '$stored', expected 'WindowX=300 WindowY=200 '"
finish
