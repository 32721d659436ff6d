#!/bin/sh
# The real game under valgrind's memcheck, driven through its window under a
# private Xvfb by the delivery cycle of tests/replays/delivery_cycle.script
# (F1, five steps right, the hand-over, the steps back), then Esc. Fails on
# any memory error and on memory lost for good; libraries' own leaks below
# SDL_Init are suppressed (libdbus.supp).
#
#   tests/valgrind/run.sh BUILD
set -eu
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/morvaine-valgrind-XXXXXX")
xvfb=""
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT INT TERM

. "$root/tests/support/private_xvfb.sh"
start_private_xvfb "$work" || exit 1

mkdir -p "$work/run/audio"
cp "$root/audio/move.wav" "$work/run/audio/"
(cd "$work/run" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
    valgrind --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --error-exitcode=99 --suppressions="$here/libdbus.supp" --log-file="$work/valgrind.log" \
    "$build/morvaine") &
game=$!
win=$(timeout 120 xdotool search --sync --onlyvisible --name '^Morvaine$' | head -n1)
xdotool windowfocus "$win"
sleep 2

# The script's keys at three times its gaps: the game runs slower under
# valgrind, and a key that comes while the porter is still moving is dropped.
prev=0
grep -v '^#' "$root/tests/replays/delivery_cycle.script" | while read -r ms key; do
    [ -n "$ms" ] || continue
    sleep "$(awk -v d=$((ms - prev)) 'BEGIN { print 3 * d / 1000 }')"
    xdotool key "$key"
    prev=$ms
done
sleep 3
xdotool key Escape
status=0
wait "$game" || status=$?
game=""
# Everything valgrind found, or its summary when it found nothing.
if grep -q "definitely lost in\|Invalid\|uninitialised" "$work/valgrind.log"; then
    cat "$work/valgrind.log"
else
    grep -A6 "LEAK SUMMARY\|ERROR SUMMARY" "$work/valgrind.log" | sed 's/^==[0-9]*== //'
fi
echo "valgrind: the game ended with status $status; log in $work/valgrind.log"
[ "$status" -eq 0 ] || exit 1
