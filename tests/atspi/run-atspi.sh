#!/usr/bin/env bash
# Runs an accessibility check against the real program: a private X server (Xvfb), a private
# session bus with its own accessibility bus, and the program with Qt's accessibility on.
# Usage: run-atspi.sh OMBREL CHECK.py [ARGS...]
set -euo pipefail
ombrel=$1
check=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${ATSPI_INNER:-}" ]; then
    for tool in Xvfb xprop dbus-run-session xdotool gdbus /usr/libexec/at-spi-bus-launcher; do
        command -v "$tool" >/dev/null || { echo "run-atspi: $tool is missing (scripts/install-deps installs it)"; exit 1; }
    done
    /usr/bin/python3 -c 'import pyatspi' || { echo "run-atspi: python3-pyatspi is missing"; exit 1; }
    export ATSPI_INNER=1
    # The server takes its display number itself (-displayfd): no race with other tests' servers.
    xwork=$(mktemp -d "${TMPDIR:-/tmp}/ombrel-atspi-x.XXXXXX")
    xvfb_pid=''
    trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$xwork"' EXIT
    . "$here/../support/private-xvfb.sh"
    start_private_xvfb "$xwork"
    dbus-run-session -- "$0" "$ombrel" "$check" "$@"
    exit $?
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrel-atspi.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The accessibility bus, switched on the way a desktop's settings switch it on.
/usr/libexec/at-spi-bus-launcher --launch-immediately &
pids+=($!)
for _ in $(seq 50); do
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.1
done
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.freedesktop.DBus.Properties.Set \
    org.a11y.Status IsEnabled '<true>' >/dev/null

# A home of its own, with a few files on the desktop and in the home folder.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME/Desktop" "$HOME/Documents/Letters" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'XDG_DESKTOP_DIR="$HOME/Desktop"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
for f in notes.txt report.pdf photo.png; do echo "$f" >"$HOME/Desktop/$f"; done
for f in a.txt b.txt c.txt; do echo "$f" >"$HOME/Documents/$f"; done
export LC_ALL=C.UTF-8 BROWSER=false GIO_USE_VFS=local GSETTINGS_BACKEND=memory

# What a screen reader follows: focus changes, logged by a second process.
export ATSPI_FOCUS_LOG=$work/focus.log
: >"$ATSPI_FOCUS_LOG"
/usr/bin/python3 "$here/focus_listener.py" "$ATSPI_FOCUS_LOG" &
pids+=($!)

. "$here/../support/xcb-sanitizer-options.sh"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 "$ombrel" >"$work/ombrel.log" 2>&1 &
ombrel_pid=$!
pids+=($ombrel_pid)

status=0
/usr/bin/python3 "$check" "$ombrel_pid" "$@" || status=$?
if [ $status -ne 0 ]; then
    echo "--- program output"; cat "$work/ombrel.log"
    echo "--- focus log"; tail -n 40 "$ATSPI_FOCUS_LOG"
fi
exit $status
