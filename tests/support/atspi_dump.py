#!/usr/bin/python3
"""Prints what a screen reader sees of one running program, through the
AT-SPI registry of the session bus: a line for every accessible object,
its roles from the application down joined by '/', its name (a line break
in it as "\\n"), its text, the names of its actions (joined by ',') and its
description, separated by tabs.

    atspi_dump.py APPLICATION

Exits 1 when no application of that name is registered. Needs the program
started with the accessibility bus already up (QT_LINUX_ACCESSIBILITY_ALWAYS_ON
or a screen reader's setting)."""
import sys

import pyatspi


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return ""
    return text.getText(0, -1).replace("\t", " ").replace("\n", " ")


def actions_of(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return ""
    return ",".join(action.getName(index) for index in range(action.nActions))


def walk(node, path):
    try:
        path = path + [node.getRoleName()]
        name = (node.name or "").replace("\t", " ").replace("\n", "\\n")
        description = (node.description or "").replace("\t", " ").replace("\n", " ")
        print("\t".join(["/".join(path), name, text_of(node), actions_of(node), description]))
        for index in range(node.childCount):
            walk(node.getChildAtIndex(index), path)
    except Exception:
        # An object that went away while it was read.
        return


def main():
    found = False
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.name == sys.argv[1]:
            found = True
            walk(application, [])
    return 0 if found else 1


sys.exit(main())
