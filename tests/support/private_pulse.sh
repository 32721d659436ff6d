# Sourced by the shell tests and the benchmark: starts a private PulseAudio
# server with a null sink in WORKDIR/pulse, waits until it takes clients, and
# exports PULSE_SERVER. Sets $pulse to its pid; the caller's cleanup kills it.
#
#   start_private_pulse WORKDIR || exit 1
start_private_pulse() {
    mkdir -p "$1/pulse"
    chmod 700 "$1/pulse"
    HOME="$1/pulse" XDG_RUNTIME_DIR="$1/pulse" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
        --use-pid-file=no --log-target=stderr \
        -L "module-native-protocol-unix socket=$1/pulse/native auth-anonymous=1" \
        -L "module-null-sink sink_name=silent" 2>"$1/pulse.err" &
    pulse=$!
    tries=100
    while [ ! -S "$1/pulse/native" ]; do
        tries=$((tries - 1))
        if [ "$tries" -le 0 ] || ! kill -0 "$pulse" 2>/dev/null; then
            echo "private PulseAudio: it did not start; it said:" >&2
            cat "$1/pulse.err" >&2
            return 1
        fi
        sleep 0.05
    done
    PULSE_SERVER="unix:$1/pulse/native"
    export PULSE_SERVER
}
