#!/usr/bin/python3
"""Prints what a screen reader is told as the keyboard focus moves in one
running program, through the AT-SPI registry of the session bus: a line
for each object of that application that gains the focus, with its role,
its name, its states (joined by ','), and its parent's role and name,
separated by tabs. Prints "listening" once it listens, and ends after the
given number of seconds.

    atspi_focus.py APPLICATION SECONDS"""
import sys

import pyatspi
from gi.repository import GLib


def states_of(node):
    return ",".join(pyatspi.stateToString(state) for state in node.getState().getStates())


def on_focus(event):
    if not event.detail1:
        return
    try:
        node = event.source
        if node.getApplication().name != sys.argv[1]:
            return
        parent = node.parent
        print("\t".join([node.getRoleName(), node.name or "", states_of(node),
                         parent.getRoleName() if parent else "", (parent.name or "") if parent else ""]),
              flush=True)
    except Exception:
        # An object that went away while it was read.
        return


def main():
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add_seconds(int(sys.argv[2]), pyatspi.Registry.stop)
    GLib.idle_add(lambda: print("listening", flush=True) and False)
    pyatspi.Registry.start()
    return 0


sys.exit(main())
