#!/usr/bin/env bash
# start-installed.sh PREFIX WORK_DIR
# Starts the installed program on a private X server (Xvfb), with its own HOME and XDG folders, and
# waits for its main window: a top-level window titled "Ombrel", of class Ombrel, carrying the
# program's icon. Its error output must stay free of Qt's warnings about broken connections or
# missing plugins.
set -euo pipefail
prefix=$1 work=$2
failed=0
fail() { echo "FAIL: $*"; failed=1; }

rm -rf "$work"
mkdir -p "$work"/{home,config,data,cache,state,runtime}
chmod 700 "$work/runtime"

xvfb_pid='' ombrel_pid=''
cleanup() {
    [ -n "$ombrel_pid" ] && kill "$ombrel_pid" 2>/dev/null && wait "$ombrel_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    return 0
}
trap cleanup EXIT

. "$(dirname "$0")/../support/private-xvfb.sh"
start_private_xvfb "$work"

env -i PATH="$PATH" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
    HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
    XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_DIRS="$prefix/share:/usr/local/share:/usr/share" \
    GIO_USE_VFS=local GSETTINGS_BACKEND=memory GIO_USE_VOLUME_MONITOR=unix DBUS_SESSION_BUS_ADDRESS=disabled: BROWSER=false \
    "$prefix/bin/ombrel" >"$work/ombrel.log" 2>&1 &
ombrel_pid=$!

window=''
for _ in $(seq 200); do
    # Without a window manager the program's top-level windows are children of the root window:
    #   0x400005 "Ombrel": ("ombrel" "Ombrel")  600x447+212+160  +212+160
    window=$(xwininfo -root -children 2>/dev/null | awk '/"Ombrel": \("ombrel" "Ombrel"\)/ && !found { print $1; found = 1 }')
    [ -n "$window" ] && xwininfo -id "$window" | grep -q 'Map State: IsViewable' && break
    window=''
    kill -0 "$ombrel_pid" 2>/dev/null || break
    sleep 0.1
done

if [ -z "$window" ]; then
    fail "no viewable window titled \"Ombrel\" appeared"
    xwininfo -root -children || true
else
    echo "main window: $(xwininfo -root -children | grep "$window")"
    icon=$(xprop -len 16 -id "$window" _NET_WM_ICON)
    grep -q '^_NET_WM_ICON(CARDINAL) = ' <<<"$icon" || fail "the window carries no icon: $icon"
    echo "$(xprop -id "$window" _NET_WM_PID)"
fi
kill -0 "$ombrel_pid" 2>/dev/null || fail "the program ended by itself"

kill "$ombrel_pid" 2>/dev/null || true
wait "$ombrel_pid" 2>/dev/null || true
ombrel_pid=''
if grep -E 'QObject::connect|No such (slot|signal)|Could not (load|find)|Cannot load|plugin' "$work/ombrel.log"; then
    fail "the program warned as it started"
fi
[ -s "$work/ombrel.log" ] && { echo "program output:"; cat "$work/ombrel.log"; }
exit $failed
