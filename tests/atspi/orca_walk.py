#!/usr/bin/python3
"""What the Orca screen reader says on a walk through the browser page, keyboard only. Not part of
the suite (Orca is no build dependency); run it by hand when the accessibility changes:

    apt-get install orca
    tests/atspi/run-atspi.sh build/app/ombrel tests/atspi/orca_walk.py

It prints each key pressed and what Orca spoke (taken from Orca's debug log, so no speech
synthesiser is needed). Orca writes that log one event late: what a key made Orca say shows on the
line of the next key."""
import os
import re
import subprocess
import sys
import tempfile
import time

STEPS = ["Tab", "Tab", "Tab", "Right", "Right", "Right", "ctrl+2", "Left", "ctrl+3", "Down", "ctrl+4", "Down", "Up",
         "ctrl+1", "shift+F10", "Down", "Escape", "F10", "Down", "Down", "Down", "Return", "Tab", "Return"]

work = tempfile.mkdtemp(prefix="orca-walk.")
debug = os.path.join(work, "orca-debug.log")
window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Ombrel"], capture_output=True, text=True,
                        check=True).stdout.split()[0]
orca = subprocess.Popen(["orca", "--replace", "-u", os.path.join(work, "prefs"), "--debug-file", debug],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(8)
subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
time.sleep(2)


def spoken():
    lines = []
    with open(debug, errors="replace") as log:
        for line in log:
            match = re.search(r"SPEECH OUTPUT: '(.*?)'(\{|\[|\s*$)", line)
            if match:
                lines.append(match.group(1).strip())
    return lines


print("(start):", " | ".join(spoken()))
for key in STEPS:
    before = len(spoken())
    subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
    time.sleep(2.5)
    said = [s for s in spoken()[before:] if s]
    print("%s: %s" % (key, " | ".join(said)))
orca.terminate()
sys.exit(0)
