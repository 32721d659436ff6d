#!/bin/sh
# The libretro core's figures (BENCHMARKS.md, "The libretro core"): its own
# CPU time per frame and for an hour of game, the size and time of a save
# state (bench/libretro/libretro_bench.cpp), and Debian's RetroArch's whole
# CPU and peak memory with the core beside the same RetroArch with the
# smallest core that shows a still frame (bench/libretro/still_core.cpp), at
# 60 frames a second paced by a private PulseAudio null sink, with no video
# output, in a private Xvfb. Prints markdown rows. The build is
# build-libretro (make libretro), or MORVAINE_LIBRETRO_BUILD.
#
#   bench/libretro.sh [--short]
set -eu
cd "$(dirname "$0")/.."
root=$PWD
build=${MORVAINE_LIBRETRO_BUILD:-$root/build-libretro}
runs=5 seconds=20
[ "${1:-}" != --short ] || { runs=1 seconds=2; }
. "$root/tests/support/private_xvfb.sh"
. "$root/tests/support/private_pulse.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/morvaine-libretro-bench.XXXXXX")
xvfb="" pulse="" retroarch=""
cleanup() {
    for pid in $retroarch $pulse $xvfb; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
(cmake --preset libretro >/dev/null && cmake --build --preset libretro -j "$(nproc)" >/dev/null) ||
    { echo "bench: the libretro build failed (make libretro)" >&2; exit 1; }

"$build/bench/morvaine-libretro-bench" "$build/morvaine_libretro.so" >"$work/core.txt"
core() { awk -v k="$1" '$1 == k { print $2 }' "$work/core.txt"; }

start_private_xvfb "$work" || exit 1
start_private_pulse "$work" || exit 1
mkdir -p "$work/home"
cat >"$work/retroarch.cfg" <<CFG
video_driver = "null"
input_driver = "null"
audio_driver = "pulse"
config_save_on_exit = "false"
pause_nonactive = "false"
load_dummy_on_core_shutdown = "false"
CFG
export DBUS_FATAL_WARNINGS=0 HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
ticks=$(getconf CLK_TCK)
# measure CORE: RetroArch's CPU (% of one core) over the window after a
# 3 s settling, and its peak resident memory (KiB), one run a line.
measure() {
    frames=$(((seconds + 5) * 60))
    retroarch --config "$work/retroarch.cfg" -L "$1" --max-frames "$frames" >"$work/ra.log" 2>&1 &
    retroarch=$!
    sleep 3
    a=$(awk '{ print $14 + $15 }' "/proc/$retroarch/stat")
    sleep "$seconds"
    b=$(awk '{ print $14 + $15 }' "/proc/$retroarch/stat")
    hwm=$(awk '/^VmHWM/ { print $2 }' "/proc/$retroarch/status")
    kill "$retroarch" 2>/dev/null || true
    wait "$retroarch" 2>/dev/null || true
    retroarch=""
    echo "$a $b $hwm" | awk -v t="$ticks" -v s="$seconds" '{ printf "%.3f %d\n", ($2 - $1) / t / s * 100, $3 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
: >"$work/game.txt"
: >"$work/still.txt"
i=0
while [ "$i" -lt "$runs" ]; do
    measure "$build/morvaine_libretro.so" >>"$work/game.txt"
    measure "$build/bench/still_libretro.so" >>"$work/still.txt"
    i=$((i + 1))
done
g_cpu=$(cut -d' ' -f1 "$work/game.txt" | median) s_cpu=$(cut -d' ' -f1 "$work/still.txt" | median)
g_mem=$(cut -d' ' -f2 "$work/game.txt" | median) s_mem=$(cut -d' ' -f2 "$work/still.txt" | median)
spread() { cut -d' ' -f1 "$1" | sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.3f", hi - lo }'; }
le() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b) ? "yes" : "no" }'; }
cat <<ROWS
| 11 | libretro core: retro_run, a frame with no change: p50 / p99 | $(core libretro_frame_still_p50_ms) / $(core libretro_frame_still_p99_ms) ms | | | ≤ 0.01 ms | $(le "$(core libretro_frame_still_p99_ms)" 0.01) |
| 11 | libretro core: a full redraw, retro_reset (a new game, its whole frame painted into a new buffer) and the frame: p50 / p99 | $(core libretro_frame_full_p50_ms) / $(core libretro_frame_full_p99_ms) ms | | | ≤ 0.5 ms | $(le "$(core libretro_frame_full_p99_ms)" 0.5) |
| 11 | libretro core: retro_run after a state is put back (the sprites that differ repainted, the frame sent whole): p50 / p99 | $(core libretro_frame_after_load_p50_ms) / $(core libretro_frame_after_load_p99_ms) ms | | | ≤ 0.5 ms | $(le "$(core libretro_frame_after_load_p99_ms)" 0.5) |
| 11 | libretro core: retro_run, the start's ClearScreen: p50 / p99 | $(core libretro_frame_clear_p50_ms) / $(core libretro_frame_clear_p99_ms) ms | | | ≤ 0.5 ms | $(le "$(core libretro_frame_clear_p99_ms)" 0.5) |
| 11 | libretro core: an hour of game ($(core libretro_hour_frames) frames) through a frontend of the tests' kind | $(core libretro_hour_cpu_s) s of CPU | | | ≤ 0.5 s | $(le "$(core libretro_hour_cpu_s)" 0.5) |
| 11 | libretro core: save state size; retro_serialize / retro_unserialize p50 | $(core libretro_state_bytes) bytes; $(core libretro_save_p50_ms) / $(core libretro_load_p50_ms) ms | | | ≤ 1 KiB; ≤ 0.05 ms | $(le "$(core libretro_load_p50_ms)" 0.05) |
| 11 | RetroArch with the core, 60 frames/s, no video output: CPU (median of $runs, spread $(spread "$work/game.txt")) | $g_cpu % | $s_cpu % (still core, spread $(spread "$work/still.txt")) | | difference within the spread | $(awk -v g="$g_cpu" -v s="$s_cpu" -v a="$(spread "$work/game.txt")" -v b="$(spread "$work/still.txt")" 'BEGIN { d = g - s; if (d < 0) d = -d; m = (a > b ? a : b); print (d <= m + 0.05) ? "yes" : "no" }') |
| 11 | RetroArch with the core: peak memory | $g_mem KiB | $s_mem KiB (still core) | $(awk -v g="$g_mem" -v s="$s_mem" 'BEGIN { printf "+%d KiB", g - s }') | | |
ROWS
