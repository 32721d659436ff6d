# Sourced by the long runs: starts a private Xvfb that picks its own display
# number, waits until it is up, and exports DISPLAY. Sets $xvfb to its pid;
# the caller's cleanup kills it. Gives up, with what Xvfb said, when Xvfb
# exits or has not come up within XVFB_WAIT_SECONDS (10 unless told).
#
#   start_private_xvfb WORKDIR || exit 1
start_private_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/display" 2>"$1/xvfb.err" &
    xvfb=$!
    tries=$((${XVFB_WAIT_SECONDS:-10} * 20))
    while [ ! -s "$1/display" ]; do
        if ! kill -0 "$xvfb" 2>/dev/null; then
            echo "private Xvfb: it exited before it came up; it said:" >&2
            cat "$1/xvfb.err" >&2
            return 1
        fi
        tries=$((tries - 1))
        if [ "$tries" -le 0 ]; then
            echo "private Xvfb: not up after ${XVFB_WAIT_SECONDS:-10} s; it said:" >&2
            cat "$1/xvfb.err" >&2
            return 1
        fi
        sleep 0.05
    done
    DISPLAY=:$(cat "$1/display")
    export DISPLAY
}
