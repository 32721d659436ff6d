#!/usr/bin/env bash
# Measures the arm64 game as this amd64 machine can: under qemu-user. Prints
# a markdown table (BENCHMARKS.md, "The arm64 game under qemu-user"). The
# arm64 figures of processor and memory are emulated: qemu translates every
# instruction, so they stand for no real arm64 machine, only for the game
# run here; the amd64 game's, taken in the same run, are beside them.
#
#   bench/arm64.sh [--short]
#
# Figures: the cross build of the arm64 preset from nothing (configure and
# build, on every core this script may use: `taskset -c 0,1 bench/arm64.sh`
# for two); its unit and replay tests under qemu (what `ctest --preset
# arm64 -LE 'window|package|browser'` runs, but the frames held against the
# ci build's); the two Debian packages'
# sizes, made by packaging/build-deb.sh as make arm64 and make package make
# them; and the power-on display left alone on a private Xvfb, each game as
# packaged (Release, stripped) in an empty folder: its share of one core
# over a window (utime + stime from /proc, for the arm64 game qemu's whole
# process) and its peak resident memory (VmHWM) at the end of it.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

MODE=full
case "${1:-}" in
"") ;;
--short) MODE=short ;;
*) echo "usage: $0 [--short]" >&2; exit 2 ;;
esac
if [ $MODE = full ]; then RUNS=3 CPU_S=20 SETTLE_S=1; else RUNS=1 CPU_S=2 SETTLE_S=0.5; fi
JOBS=$(nproc)

say() { echo "bench/arm64: $*" >&2; }
die() { say "$*"; exit 1; }
for tool in Xvfb xdotool qemu-aarch64 aarch64-linux-gnu-g++ dpkg-deb awk; do
    command -v $tool >/dev/null || die "$tool is missing (make deps deps-arm64)"
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/morvaine-bench-arm64.XXXXXX")
xvfb=""
GAME=""
cleanup() {
    [ -z "$GAME" ] || kill "$GAME" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
TOOLCHAIN=$ROOT/cmake/linux-cross.cmake
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }

say "the cross build from nothing, $JOBS jobs"
t0=$EPOCHREALTIME
cmake -S "$ROOT" -B "$WORK/build" --toolchain "$TOOLCHAIN" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMORVAINE_BENCH=OFF >"$WORK/configure.log" 2>&1 || die "configuring failed: $(tail -5 "$WORK/configure.log")"
cmake --build "$WORK/build" -j "$JOBS" >"$WORK/build.log" 2>&1 || die "building failed: $(tail -5 "$WORK/build.log")"
BUILD_S=$(seconds "$t0" "$EPOCHREALTIME")

say "the unit and replay tests under qemu"
t0=$EPOCHREALTIME
ctest --test-dir "$WORK/build" -j "$JOBS" -LE 'window|package|browser' -E frames_as_on_the_build_machine >"$WORK/ctest.log" 2>&1 ||
    die "the tests failed: $(tail -5 "$WORK/ctest.log")"
TESTS_S=$(seconds "$t0" "$EPOCHREALTIME")
TESTS_N=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$WORK/ctest.log")

say "the two packages"
t0=$EPOCHREALTIME
ARM64_DEB=$(CMAKE_TOOLCHAIN_FILE=$TOOLCHAIN DEB_HOST_ARCH=arm64 sh packaging/build-deb.sh "$WORK/package-arm64")
PACKAGE_S=$(seconds "$t0" "$EPOCHREALTIME")
AMD64_DEB=$(env -u CMAKE_TOOLCHAIN_FILE -u DEB_HOST_ARCH sh packaging/build-deb.sh "$WORK/package-amd64")
size_kib() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", b / 1024 }'; }

. "$ROOT/tests/support/private_xvfb.sh"
start_private_xvfb "$WORK"
CLK_TCK=$(getconf CLK_TCK)
cpu_ticks() { local s; s=$(cat "/proc/$1/stat"); s=${s##*) }; awk '{ print $12 + $13 }' <<<"$s"; }
hwm_kib() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }
idle() { # idle <name> <command...>: appends "cpu% hwm-kib" to $WORK/<name>
    local name=$1 before t0 after t1
    shift
    mkdir -p "$WORK/empty"
    (cd "$WORK/empty" && SDL_AUDIODRIVER=dummy exec "$@") >>"$WORK/programs.log" 2>&1 &
    GAME=$!
    timeout 60 xdotool search --sync --onlyvisible --pid "$GAME" >/dev/null 2>&1 ||
        die "no window from $name: $(tail -3 "$WORK/programs.log")"
    sleep "$SETTLE_S"
    before=$(cpu_ticks "$GAME") t0=$EPOCHREALTIME
    sleep "$CPU_S"
    after=$(cpu_ticks "$GAME") t1=$EPOCHREALTIME
    echo "$(awk -v a="$before" -v b="$after" -v t="$t0" -v u="$t1" -v hz="$CLK_TCK" \
        'BEGIN { printf "%.3f", 100 * (b - a) / hz / (u - t) }') $(hwm_kib "$GAME")" >>"$WORK/$name"
    kill "$GAME"
    wait "$GAME" 2>/dev/null || true
    GAME=""
}
say "the power-on display left alone: $RUNS runs of $CPU_S s each"
for _ in $(seq "$RUNS"); do
    idle amd64 "$WORK/package-amd64/morvaine"
    idle arm64 qemu-aarch64 "$WORK/package-arm64/morvaine"
done
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
cpu() { cut -d' ' -f1 "$WORK/$1" | median; }
mib() { cut -d' ' -f2 "$WORK/$1" | median | awk '{ printf "%.2f", $1 / 1024 }'; }

QEMU=$(qemu-aarch64 --version | head -1 | sed 's/^qemu-aarch64 version \([^ ]*\).*/\1/')
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $MODE mode, commit $(git describe --always --dirty 2>/dev/null || echo unknown);" \
    "$JOBS cores; qemu-user $QEMU; load average $(cut -d' ' -f1 /proc/loadavg) at the end. Medians of $RUNS run(s)."
echo
echo "| idle CPU, power-on display, arm64 **emulated** / amd64 (% of one core) | peak memory (VmHWM), arm64 **emulated** / amd64 | cross build from nothing, $JOBS cores | unit and replay tests under qemu, $JOBS jobs | package, arm64 / amd64 |"
echo "|---|---|---|---|---|"
echo "| $(cpu arm64) / $(cpu amd64) % | $(mib arm64) / $(mib amd64) MiB | $BUILD_S s (the package's own build: $PACKAGE_S s) | $TESTS_S s, $TESTS_N tests | $(size_kib "$ARM64_DEB") / $(size_kib "$AMD64_DEB") KiB |"
