#!/bin/sh
# A long real-time run of the game under a private Xvfb: F1, then delivery
# cycles (a key held down, auto-repeating, for the steps right; single
# presses back), the fish and turtles on their own meanwhile. Every 10 s it
# prints the game's resident memory and the CPU it used in those 10 s, and
# at the end Esc must end it with status 0.
#
#   tests/soak/soak.sh BUILD SECONDS
set -eu
build=$(cd "$1" && pwd)
seconds=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/morvaine-soak-XXXXXX")
xvfb=""
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

. "$root/tests/support/private_xvfb.sh"
start_private_xvfb "$work" || exit 1

# A copy of the game, so that a rebuild meanwhile doesn't touch it.
mkdir -p "$work/run/audio" "$work/bin"
cp "$root/audio/move.wav" "$work/run/audio/"
cp "$build/morvaine" "$work/bin/"
(cd "$work/run" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$work/bin/morvaine") &
game=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game" | head -n1)
xdotool windowfocus "$win"
xdotool key F1
sleep 1

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$game/stat"; }
rss() { awk '/^VmRSS:/ {print $2}' "/proc/$game/status"; }

# One delivery: Right held for the steps (the porter's step takes 400 ms;
# the repeats that come meanwhile are dropped), then Left pressed back.
cycle() {
    xdotool keydown Right
    sleep 3
    xdotool keyup Right
    for _ in 1 2 3 4 5 6; do
        xdotool key Left
        sleep 0.45
    done
}

# The figures every 10 s, beside the play.
report() {
    t=0
    last=$(cpu)
    while sleep 10; do
        t=$((t + 10))
        used=$(cpu) || exit 0
        r=$(rss) || exit 0
        awk -v t="$t" -v r="$r" -v c=$((used - last)) -v hz="$ticks" \
            'BEGIN { printf "soak: %4d s  resident %6d kB  CPU %5.2f %%\n", t, r, 100 * c / hz / 10 }'
        echo "$r" >>"$work/rss"
        last=$used
    done
}
first_rss=$(rss)
echo "soak: $seconds s; resident memory at the start of play: $first_rss kB"
report &
reporter=$!
start=$(date +%s)
while [ $(($(date +%s) - start)) -lt "$seconds" ]; do cycle; done
kill "$reporter"
most_rss=$(sort -n "$work/rss" | tail -n1)
end_rss=$(rss)
xdotool key Escape
status=0
wait "$game" || status=$?
game=""
echo "soak: resident memory $first_rss kB at the start, $end_rss kB at the end, $most_rss kB at most"
[ "$status" -eq 0 ] || { echo "soak: the game ended with status $status" >&2; exit 1; }
echo "soak: Esc ended the game with status 0"
