# Sourced by the scripts that need a private X server: start_private_xvfb WORK_DIR starts Xvfb,
# sets xvfb_pid and exports DISPLAY once the server answers. The caller kills $xvfb_pid when done.
start_private_xvfb()
{
    local work=$1
    # -displayfd lets the server take a free display number itself, so parallel runs never collide.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
    # The server answers clients a moment after it names its display on a busy machine.
    for _ in $(seq 100); do
        xprop -root >/dev/null 2>&1 && break
        sleep 0.1
    done
}
