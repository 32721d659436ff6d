# Sourced by the long runs: starts a private Xvfb that picks its own display
# number, waits until it is up, and exports DISPLAY. Sets $xvfb to its pid;
# the caller's cleanup kills it.
#
#   start_private_xvfb WORKDIR
start_private_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/display" 2>"$1/xvfb.err" &
    xvfb=$!
    while [ ! -s "$1/display" ]; do sleep 0.05; done
    DISPLAY=:$(cat "$1/display")
    export DISPLAY
}
