#!/usr/bin/env bash
# on_accessibility_bus.sh PROGRAM [ARG...]: runs a test program as a screen
# reader's desktop has it: on Xvfb, on a private session bus whose
# accessibility bus is up before the program, so that Qt's bridge turns on.
# The bus has a runtime directory of its own, as the end-to-end scripts'
# buses do (run_on_private_bus): the accessibility bus names its socket
# after the display, and a shared directory would let a bus of another run
# on a display of the same number take it away.
set -euo pipefail
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime xvfb-run --auto-servernum --server-args="-nolisten tcp" dbus-run-session -- bash -c '
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
  exec env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"' bash "$@"
