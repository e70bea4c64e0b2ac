#!/usr/bin/env bash
# run-under-openbox.sh COMMAND...
# Runs COMMAND on a private X server (Xvfb) managed by Openbox, with QT_QPA_PLATFORM=xcb.
set -euo pipefail
work=$(mktemp -d)
xvfb_pid='' wm_pid=''
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
    return 0
}
trap cleanup EXIT

. "$(dirname "$0")/../support/private-xvfb.sh"
start_private_xvfb "$work"

# The window manager is ready once it names itself on the root window; a start that fails (the
# server still busy) is tried again.
for _ in 1 2 3; do
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break 2
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    wm_pid=''
    sleep 0.5
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { cat "$work/openbox.log"; echo "FAIL: openbox did not start"; exit 1; }

. "$(dirname "$0")/../support/xcb-sanitizer-options.sh"
QT_QPA_PLATFORM=xcb "$@"
