#!/usr/bin/env bash
# Measures the Windows game (build-windows/morvaine.exe) under Debian's Wine
# on a private Xvfb, in a Wine prefix of its own, and prints a markdown
# table (BENCHMARKS.md, "The Windows game under Wine"). Wine's figures stand
# in for Windows': no Windows machine is measured here.
#
#   bench/windows.sh [--short] [PROGRAM.exe]
#
# Figures: CPU of the game and of the wineserver at power-on and in play;
# start to the window shown and to its first full frame, with the
# wineserver already running; Esc to the end of the process (the game runs
# in an empty folder, so it finds no sound, as on the desktop run); the
# program's size; the lateness of the game's wait alone
# (bench/windows/tick_floor_win32.cpp) at 400 ms and 1 ms; and, with the
# measuring build beside the program (morvaine-measured.exe, the loop's
# probe of host/shell/loop_probe.h), the lateness of the game's own 400 ms
# porter timer and 1 ms engine timer, every tick delivered.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

MODE=full
if [ "${1:-}" = --short ]; then MODE=short; shift; fi
PROGRAM=${1:-$ROOT/build-windows/morvaine.exe}
[ -f "$PROGRAM" ] || { echo "bench/windows.sh: no $PROGRAM: run 'make windows' first" >&2; exit 1; }
FLOOR=$(dirname "$PROGRAM")/bench/windows/morvaine-tick-floor.exe
if [ $MODE = full ]; then
    RUNS=5 CPU_S=20 STARTS=15 SETTLE_S=1 SLOW_TICKS=50 FAST_TICKS=5000
else
    RUNS=1 CPU_S=2 STARTS=3 SETTLE_S=0.5 SLOW_TICKS=5 FAST_TICKS=500
fi

say() { echo "bench/windows: $*" >&2; }
die() { say "$*"; exit 1; }
for tool in Xvfb xdotool import awk; do command -v $tool >/dev/null || die "$tool is missing (make deps)"; done

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
WORK=$(mktemp -d "${TMPDIR:-/tmp}/morvaine-bench-windows.XXXXXX")
xvfb=""
GAME=""
cleanup() {
    [ -z "$GAME" ] || kill "$GAME" 2>/dev/null || true
    WINEPREFIX=$WORK/prefix $WINESERVER -k 2>/dev/null || true
    WINEPREFIX=$WORK/prefix $WINESERVER -w 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
. "$ROOT/tests/support/private_xvfb.sh"
start_private_xvfb "$WORK"

# A prefix from the build's template (tests/support/wine-run.sh makes it),
# and a wineserver kept running for the whole benchmark.
MORVAINE_WINE_TEMPLATE=${MORVAINE_WINE_TEMPLATE:-$ROOT/build-windows/wine-template} \
    "$ROOT/tests/support/wine-run.sh" --prefix "$WORK/prefix" reg.exe query 'HKCU\Software\Wine\X11 Driver' >/dev/null
export WINEPREFIX=$WORK/prefix HOME=$WORK/prefix/home WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
$WINESERVER -p
SERVER=""
for pid in $(pgrep -f "^$WINESERVER"); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && SERVER=$pid
done
[ -n "$SERVER" ] || die "no wineserver for $WINEPREFIX"
PLAY=$WORK/play # no audio\ here: the game's sounds are skipped, as on the desktop run
mkdir -p "$PLAY"

CLK_TCK=$(getconf CLK_TCK)
cpu_ticks() { local s; s=$(cat "/proc/$1/stat") || return 1; s=${s##*) }; awk '{ print $12 + $13 }' <<<"$s"; }
cpu_window() { # cpu_window SECONDS PID...: percent of one core of each pid
    local secs=$1 t0 t1 p
    shift
    local -a c0=() c1=()
    for p in "$@"; do c0+=("$(cpu_ticks "$p")"); done
    t0=$EPOCHREALTIME
    sleep "$secs"
    for p in "$@"; do c1+=("$(cpu_ticks "$p")"); done
    t1=$EPOCHREALTIME
    for i in "${!c0[@]}"; do
        awk -v c="$((c1[i] - c0[i]))" -v a="$t0" -v b="$t1" -v hz="$CLK_TCK" 'BEGIN { printf "%.3f ", 100 * c / hz / (b - a) }'
    done
    echo
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
picture() { import -silent -window "$1" rgb:- 2>/dev/null | cksum | awk '{ print $1 }'; }
ms_since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", 1000 * (b - a) }'; }

launch() { # [PROGRAM]: starts the game in $PLAY; sets GAME (the Wine process is the game's)
    (cd "$PLAY" && exec "$WINE" "${1:-$PROGRAM}") >>"$WORK/game.log" 2>&1 &
    GAME=$!
}
window_of_game() { # waits for the game's visible window; sets WIN
    WIN=""
    for _ in $(seq 3000); do
        WIN=$(xdotool search --onlyvisible --name '^Morvaine$' 2>/dev/null | head -n1) && [ -n "$WIN" ] && return 0
        kill -0 "$GAME" 2>/dev/null || die "the game ended before its window showed: $(tail -n3 "$WORK/game.log")"
        sleep 0.005
    done
    die "no window from the game in 15 s"
}
# Keys go by XTEST to the focused window (the unmanaged Wine window takes
# the focus); keys sent to a window with XSendEvent
# were not always taken.
quit_game() { # Esc; prints the ms from the key to the end of the process
    local t0
    # From before the key-down: the game may end before xdotool has
    # returned, so the figure includes starting xdotool (a few ms).
    t0=$EPOCHREALTIME
    xdotool keydown Escape
    # Polled without a fork: until the process is a zombie (ended, not yet
    # waited for) or gone.
    local st
    while read -r st 2>/dev/null <"/proc/$GAME/stat"; do
        st=${st##*) }
        [ "${st%% *}" = Z ] && break
    done
    ms_since "$t0"
    xdotool keyup Escape
    wait "$GAME" 2>/dev/null || true
    GAME=""
}

say "warming up (the first start reads Wine's DLLs from disk)"
launch; window_of_game; sleep "$SETTLE_S"; POWER_ON=$(picture "$WIN"); quit_game >/dev/null

say "start-up: $STARTS starts"
: >"$WORK/shown"; : >"$WORK/frame"; : >"$WORK/exit"
for _ in $(seq "$STARTS"); do
    t0=$EPOCHREALTIME
    launch
    window_of_game
    ms_since "$t0" >>"$WORK/shown"
    echo >>"$WORK/shown"
    for _ in $(seq 200); do [ "$(picture "$WIN")" = "$POWER_ON" ] && break; done
    ms_since "$t0" >>"$WORK/frame"
    echo >>"$WORK/frame"
    sleep 0.3
    quit_game >>"$WORK/exit"
    echo >>"$WORK/exit"
done

say "CPU: $RUNS runs of $CPU_S s at power-on and in play"
: >"$WORK/cpu-on"; : >"$WORK/cpu-play"
for _ in $(seq "$RUNS"); do
    launch; window_of_game; sleep "$SETTLE_S"
    cpu_window "$CPU_S" "$GAME" "$SERVER" >>"$WORK/cpu-on"
    xdotool key F1
    sleep "$SETTLE_S"
    [ "$(picture "$WIN")" != "$POWER_ON" ] || die "F1 did not start play"
    cpu_window "$CPU_S" "$GAME" "$SERVER" >>"$WORK/cpu-play"
    quit_game >>"$WORK/exit"
    echo >>"$WORK/exit"
done

# The game's wait alone, beside the game: a 400 ms and a 1 ms period.
SLOW="" FAST=""
if [ -f "$FLOOR" ]; then
    say "the wait alone: $SLOW_TICKS ticks of 400 ms, $FAST_TICKS of 1 ms"
    SLOW=$("$WINE" "$FLOOR" 400 "$SLOW_TICKS" | tr -d '\r')
    FAST=$("$WINE" "$FLOOR" 1 "$FAST_TICKS" | tr -d '\r')
fi
floor_row() { # floor_row PERIOD "count median p99 max kind" P99_TARGET
    if [ -z "$2" ]; then
        echo "| the game's wait alone (morvaine-tick-floor.exe), $1 ticks | not measured: no $FLOOR | | — |"
        return
    fi
    local n med p99 max kind
    read -r n med p99 max kind <<<"$2"
    echo "| the game's wait alone (morvaine-tick-floor.exe, $kind timer), lateness of $1 ticks: median / p99 / max of $n | $med / $p99 / $max ms | p99 ≤ $3 ms | $(yes_no "$p99" "$3") |"
}

# The game's own ticks, from the measuring build's probe, which writes each
# tick's lateness at the end; the porter steps to and
# fro, one press every 450 ms, so that its 400 ms timer runs.
MEASURED=$(dirname "$PROGRAM")/morvaine-measured.exe
: >"$WORK/late-400"; : >"$WORK/late-1"
if [ -f "$MEASURED" ]; then
    say "timer lateness: $RUNS runs of $CPU_S s of play, every tick delivered"
    for run in $(seq "$RUNS"); do
        MORVAINE_EVERY_TICK=1 MORVAINE_MEASURE_OUT="Z:$WORK/probe-$run" launch "$MEASURED"
        window_of_game; sleep "$SETTLE_S"
        xdotool key F1
        end=$(awk -v a="$EPOCHREALTIME" -v s="$CPU_S" 'BEGIN { printf "%.3f", a + s }')
        while awk -v a="$EPOCHREALTIME" -v e="$end" 'BEGIN { exit !(a < e) }'; do
            for key in Right Right Right Right Right Left Left Left Left Left; do xdotool key "$key"; sleep 0.45; done
        done
        quit_game >/dev/null
        awk '$1 == "tick" && $2 == "MuoviOmino" { print $3 / 1e6 }' "$WORK/probe-$run" >>"$WORK/late-400"
        awk '$1 == "tick" && $2 == "Engine" { print $3 / 1e6 }' "$WORK/probe-$run" >>"$WORK/late-1"
    done
fi
pct() { sort -g "$2" | awk -v p="$1" '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else { i = int(NR * p + 0.999); if (i < 1) i = 1; printf "%.2f", v[i] } }'; }
L400_50=$(pct 0.5 "$WORK/late-400") L400_99=$(pct 0.99 "$WORK/late-400") L400_N=$(wc -l <"$WORK/late-400")
L1_50=$(pct 0.5 "$WORK/late-1") L1_99=$(pct 0.99 "$WORK/late-1") L1_N=$(wc -l <"$WORK/late-1")

SIZE=$(wc -c <"$PROGRAM")
col() { awk -v c="$1" '{ print $c }' "$2" | median; }
max() { sort -g "$1" | tail -n1; }
yes_no() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "yes" : "no" }'; }
GAME_ON=$(col 1 "$WORK/cpu-on") SERVER_ON=$(col 2 "$WORK/cpu-on")
GAME_PLAY=$(col 1 "$WORK/cpu-play") SERVER_PLAY=$(col 2 "$WORK/cpu-play")
SHOWN=$(median <"$WORK/shown") FRAME=$(median <"$WORK/frame") FRAME_MAX=$(max "$WORK/frame")
EXIT=$(median <"$WORK/exit") EXIT_MAX=$(max "$WORK/exit")

echo "Wine $($WINE --version | sed 's/^wine-//'), $MODE mode, $(date -u '+%Y-%m-%d %H:%M UTC'); load average $(cut -d' ' -f1-3 /proc/loadavg)."
echo
echo "| figure | Windows game under Wine | target | met? |"
echo "|---|---|---|---|"
echo "| CPU, power-on display: game / wineserver (% of one core, median of $RUNS × $CPU_S s) | $GAME_ON / $SERVER_ON % | ≤ 0.1 / ≤ 0.5 % | $(yes_no "$GAME_ON" 0.1) / $(yes_no "$SERVER_ON" 0.5) |"
echo "| CPU, play after F1: game / wineserver | $GAME_PLAY / $SERVER_PLAY % | ≤ 0.1 / ≤ 0.5 % | $(yes_no "$GAME_PLAY" 0.1) / $(yes_no "$SERVER_PLAY" 0.5) |"
echo "| start to the window shown, wineserver running: median of $STARTS | $SHOWN ms | | |"
echo "| start to the first full frame captured: median / max of $STARTS | $FRAME / $FRAME_MAX ms | ≤ 200 ms | $(yes_no "$FRAME" 200) |"
echo "| Esc to the end of the process, xdotool's start included (no sound file in the folder): median / max of $(wc -l <"$WORK/exit") | $EXIT / $EXIT_MAX ms | ≤ 50 ms | $(yes_no "$EXIT" 50) |"
echo "| program size, stripped, static | $SIZE bytes ($(awk -v s="$SIZE" 'BEGIN { printf "%.0f", s / 1024 }') KiB) | ≤ 1 MiB | $(yes_no "$SIZE" 1048576) |"
floor_row "400 ms" "$SLOW" 2.5
floor_row "1 ms" "$FAST" 1.5
if [ -f "$MEASURED" ]; then
    echo "| tick lateness, 400 ms porter timer (MuoviOmino): p50 / p99 of $L400_N | $L400_50 / $L400_99 ms | p99 ≤ 2.5 ms | $(yes_no "$L400_99" 2.5) |"
    echo "| tick lateness, 1 ms engine timer, every tick delivered: p50 / p99 of $L1_N | $L1_50 / $L1_99 ms | p99 ≤ 1.5 ms | $(yes_no "$L1_99" 1.5) |"
else
    echo "| tick lateness, 400 ms and 1 ms ticks | not measured: no morvaine-measured.exe beside the program | p99 ≤ 2.5 / 1.5 ms | — |"
fi
