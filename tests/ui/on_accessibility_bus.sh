#!/usr/bin/env bash
# on_accessibility_bus.sh PROGRAM [ARG...]: runs a test program as a screen
# reader's desktop has it: on Xvfb, on a private session bus whose
# accessibility bus is up before the program, so that Qt's bridge turns on.
set -euo pipefail
exec xvfb-run --auto-servernum --server-args="-nolisten tcp" dbus-run-session -- bash -c '
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
  exec env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"' bash "$@"
