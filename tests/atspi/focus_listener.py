#!/usr/bin/python3
"""Logs what a screen reader follows: every object that gains the focus, one JSON line each."""
import json
import sys

import pyatspi

log = open(sys.argv[1], "a", buffering=1, encoding="utf-8")


def describe(accessible):
    try:
        states = accessible.getState()
        parent = accessible.parent
        return {
            "name": accessible.name or "",
            "role": accessible.getRoleName(),
            "showing": states.contains(pyatspi.STATE_SHOWING),
            "visible": states.contains(pyatspi.STATE_VISIBLE),
            "parent": parent.name if parent else "",
            "parentRole": parent.getRoleName() if parent else "",
        }
    except Exception as error:  # the object may be gone already
        return {"error": str(error)}


def on_focus(event):
    if event.detail1 != 1:
        return
    entry = describe(event.source)
    entry["event"] = event.type
    log.write(json.dumps(entry, ensure_ascii=False) + "\n")


pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
log.write(json.dumps({"event": "listening"}) + "\n")
pyatspi.Registry.start()
