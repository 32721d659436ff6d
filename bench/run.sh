#!/usr/bin/env bash
# Measures what the game costs to run, beside a bare SDL2 window of the same
# size and flags (morvaine-baseline) measured in the same run, and writes a
# markdown table to standard output and to bench/results.md. BENCHMARKS.md
# describes each figure and its method.
#
#   bench/run.sh          the full benchmark (about fifteen minutes)
#   bench/run.sh --short  a few seconds a figure, to keep it working in CI;
#                         it checks that every figure could be taken and
#                         asserts no timing
#
# Public tools only: Xvfb, xdotool, ImageMagick (import), /proc, Google
# Benchmark, cmake, awk; for the browser game, emscripten, the browsers and
# puppeteer-core (tests/web). The build directory is ./build (make build), or
# MORVAINE_BUILD_DIR.
set -euo pipefail

cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${MORVAINE_BUILD_DIR:-$ROOT/build}
OUT=$ROOT/bench/results.md

MODE=full
case "${1:-}" in
"") ;;
--short) MODE=short ;;
*)
    echo "usage: $0 [--short]" >&2
    exit 2
    ;;
esac

if [ "$MODE" = full ]; then
    RUNS=5          # repetitions of each whole-program figure
    CPU_S=20        # length of each CPU window
    PLAY_S=24       # play in the measuring build: ticks and key presses
    SETTLE_S=1      # after the window shows, and after F1
    START_RUNS=15   # start-ups of each program
    SOUND_REPS=9
    REDRAW_REPS=9
    REDRAW_MIN_S=0.5
else
    RUNS=2
    CPU_S=2
    PLAY_S=4
    SETTLE_S=0.3
    START_RUNS=3
    SOUND_REPS=2
    REDRAW_REPS=2
    REDRAW_MIN_S=0.02
fi
KEY_GAP_MS=600 # between key presses; the porter's half step takes 400 ms

say() { echo "bench: $*" >&2; }
die() {
    say "$*"
    exit 1
}

for tool in Xvfb xdotool import awk sort timeout; do
    command -v "$tool" >/dev/null || die "$tool is missing (scripts/install-deps.sh installs it)"
done
[ -f "$BUILD/CMakeCache.txt" ] || die "no build in $BUILD: run 'make build' first"
command -v node >/dev/null || die "node is missing (scripts/install-deps.sh installs it)"
[ -d "$ROOT/tests/web/node_modules/puppeteer-core" ] || die "puppeteer-core is missing: run 'make deps'"
LOAD_START=$(cut -d' ' -f1 /proc/loadavg)

# ---------------------------------------------------------------- building
TARGETS="morvaine morvaine-measured morvaine-baseline morvaine-bench-launch morvaine-tick-floor
         morvaine-redraw-bench morvaine-sound-bench"
say "building the game and the benchmark's programs"
# shellcheck disable=SC2086
cmake --build "$BUILD" --target $TARGETS -j "$(nproc)" >/dev/null || die "the build failed"
GAME=$BUILD/morvaine
MEASURED=$BUILD/morvaine-measured
BASELINE=$BUILD/bench/morvaine-baseline
LAUNCH=$BUILD/bench/morvaine-bench-launch
FLOOR=$BUILD/bench/morvaine-tick-floor
REDRAW=$BUILD/bench/morvaine-redraw-bench
SOUND=$BUILD/bench/morvaine-sound-bench

# ------------------------------------------------------ scratch and display
WORK=$(mktemp -d "${TMPDIR:-/tmp}/morvaine-bench.XXXXXX")
PLAYDIR=$WORK/play # no audio/ here: the game's sounds are skipped
mkdir -p "$PLAYDIR" "$WORK/raw"
STARTED=()  # pids this script started and has not yet waited for
XVFB_PID=""

cleanup() {
    local pid
    for pid in "${STARTED[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    if [ -n "$XVFB_PID" ]; then kill -TERM "$XVFB_PID" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

forget() { # forget <pid>
    local keep=() p
    for p in "${STARTED[@]}"; do [ "$p" = "$1" ] || keep+=("$p"); done
    STARTED=("${keep[@]+"${keep[@]}"}")
}

: >"$WORK/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || die "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    sleep 0.1
done
[ -s "$WORK/display" ] || die "Xvfb gave no display number"
DISPLAY=":$(head -n1 "$WORK/display")"
export DISPLAY
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11
say "Xvfb on $DISPLAY, $MODE mode"

# ------------------------------------------------------------- /proc reads
CLK_TCK=$(getconf CLK_TCK)
cpu_ticks() { # utime + stime of the whole process, in clock ticks
    local s
    s=$(cat "/proc/$1/stat") || return 1
    s=${s##*) } # past the command name
    awk '{ print $12 + $13 }' <<<"$s"
}
wakes() { # voluntary context switches of the main thread: how often it slept
    awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"
}
hwm_kib() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }
now() { echo "$EPOCHREALTIME"; }

start() { # start <dir> <program> [args...]; sets PID
    local dir=$1
    shift
    (cd "$dir" && exec "$@") >>"$WORK/programs.log" 2>&1 &
    PID=$!
    STARTED+=("$PID")
}
wait_visible() { # wait_visible <pid>: its window is mapped and has the keyboard; sets WIN
    WIN=$(timeout 30 xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n1) || true
    [ -n "$WIN" ] || die "no window from pid $1 (see $WORK/programs.log): $(tail -n3 "$WORK/programs.log")"
    xdotool windowfocus --sync "$WIN" >/dev/null 2>&1 || xdotool windowfocus "$WIN" >/dev/null 2>&1 || true
}
picture() { # a checksum of what the window shows
    import -silent -window "$1" rgb:- 2>/dev/null | cksum | awk '{ print $1 }'
}
press_f1() { # press_f1 <window>: F1, and make sure the picture changed (play began)
    local before i
    before=$(picture "$1")
    for i in 1 2 3; do
        key F1
        for _ in $(seq 20); do
            sleep 0.25
            [ "$(picture "$1")" != "$before" ] && return 0
        done
        say "F1 #$i did not change the picture; focusing the window again"
        xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true
    done
    die "F1 did not start play"
}
stop() { # SIGTERM (SDL turns it into a quit), then wait for the exit
    local pid=$1
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && {
        say "pid $pid did not end on SIGTERM"
        kill -KILL "$pid" 2>/dev/null || true
    }
    wait "$pid" 2>/dev/null || true
    forget "$pid"
}
key() { xdotool key "$@" >/dev/null 2>&1 || die "xdotool could not send $*"; }

# A CPU window: prints "<percent of one core> <wakes a second>".
cpu_window() { # cpu_window <pid> <seconds>
    local pid=$1 secs=$2 t0 t1 c0 c1 w0 w1
    c0=$(cpu_ticks "$pid") && w0=$(wakes "$pid") && t0=$(now)
    sleep "$secs"
    c1=$(cpu_ticks "$pid") && w1=$(wakes "$pid") && t1=$(now)
    awk -v c="$((c1 - c0))" -v w="$((w1 - w0))" -v a="$t0" -v b="$t1" -v hz="$CLK_TCK" \
        'BEGIN { printf "%.4f %.1f\n", 100 * c / hz / (b - a), w / (b - a) }'
}

taken() { [ -n "$1" ] || die "$2 ended during its CPU window (see $WORK/programs.log)"; }

# ------------------------------------------------------------- statistics
# Reads numbers, one a line; prints "count median p99 max" (nearest rank).
stats() {
    sort -g | awk '{ v[NR] = $1 }
        END {
            if (NR == 0) { print "0 nan nan nan"; exit }
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            r = int(0.99 * NR); if (r < 0.99 * NR) r++; if (r < 1) r = 1
            printf "%d %.6g %.6g %.6g\n", NR, m, v[r], v[NR]
        }'
}
median() { printf '%s\n' "$@" | stats | awk '{ print $2 }'; }
field() { awk -v f="$1" '{ print $f }'; }

# ---------------------------------------------------------------- the runs
HALF_PLAY_S=$(awk -v p="$PLAY_S" 'BEGIN { print p / 2 }')
SEQ_KEYS=$(awk -v n="$((PLAY_S * 500 / KEY_GAP_MS))" 'BEGIN {
    s = "Right"                       # column 1 to 3
    for (i = 1; i < n; i++) s = s " " ((i % 2) ? "Right" : "Left")   # 3 to 5 and back
    print s }')
N_KEYS=$(wc -w <<<"$SEQ_KEYS")

for f in startup-game startup-baseline ticks keys floor-ticks long-one long-two; do : >"$WORK/raw/$f"; done
RUNLOG=$WORK/runs.txt
: >"$RUNLOG"

startup_sample() { # startup_sample <program> <file to append ms to>
    local prog=$1 to=$2 e f
    rm -f "$WORK/exec" "$WORK/probe"
    MORVAINE_MEASURE_OUT=$WORK/probe start "$PLAYDIR" "$LAUNCH" "$WORK/exec" "$prog"
    wait_visible "$PID"
    sleep 0.1
    stop "$PID"
    e=$(awk '$1 == "exec" { print $2 }' "$WORK/exec" 2>/dev/null)
    f=$(awk '$1 == "first-frame" { print $2 }' "$WORK/probe" 2>/dev/null)
    if [ -n "$e" ] && [ -n "$f" ] && [ "$f" -gt 0 ]; then
        awk -v e="$e" -v f="$f" 'BEGIN { printf "%.3f\n", (f - e) / 1e6 }' >>"$to"
    else
        say "no start-up stamps from $(basename "$prog")"
    fi
}

# Warm the page cache so that the first timed start is like the others.
startup_sample "$BASELINE" /dev/null
startup_sample "$MEASURED" /dev/null

say "start-up: $START_RUNS starts of each, alternating"
for _ in $(seq "$START_RUNS"); do
    startup_sample "$BASELINE" "$WORK/raw/startup-baseline"
    startup_sample "$MEASURED" "$WORK/raw/startup-game"
done

# The measuring build in play for PLAY_S: F1, the first half left alone,
# the second half the porter's steps; the lateness of every tick delivered
# and each key's time to the screen. Tick
# mode "shipped" skips the ticks that change nothing, as the game does;
# "every" (MORVAINE_EVERY_TICK=1) delivers every tick, the 1000 idle Engine
# ticks a second included. Sets MP_TICKS, MP_KEYS, MP_CPU (%) and MP_WAKES (a second).
measured_play() { # measured_play <mode>
    local mode=$1 every=0 c0 c1 w0 w1 t0 t1
    [ "$mode" = every ] && every=1
    rm -f "$WORK/probe"
    MORVAINE_EVERY_TICK=$every MORVAINE_MEASURE_OUT=$WORK/probe start "$PLAYDIR" "$MEASURED"
    wait_visible "$PID"
    sleep "$SETTLE_S"
    c0=$(cpu_ticks "$PID") && w0=$(wakes "$PID") && t0=$(now)
    key F1
    sleep "$HALF_PLAY_S"
    # shellcheck disable=SC2086
    xdotool key --delay "$KEY_GAP_MS" $SEQ_KEYS >/dev/null 2>&1 || die "xdotool could not send the key presses"
    sleep 0.5
    c1=$(cpu_ticks "$PID") && w1=$(wakes "$PID") && t1=$(now)
    stop "$PID"
    [ -s "$WORK/probe" ] || die "the measuring build wrote nothing"
    awk -v m="$mode" '$1 == "tick" { print m, $2, $3 }' "$WORK/probe" >>"$WORK/raw/ticks"
    # The first key whose result showed is F1 (ClearScreen); the rest move the porter.
    awk -v m="$mode" '$1 == "key" { print m, (++k == 1 ? "F1" : "step"), $2 }' "$WORK/probe" >>"$WORK/raw/keys"
    [ "$(awk '$1 == "key"' "$WORK/probe" | wc -l)" -gt 0 ] || die "no key reached the measuring build"
    read -r MP_CPU MP_WAKES <<<"$(awk -v c="$((c1 - c0))" -v w="$((w1 - w0))" -v a="$t0" -v b="$t1" -v hz="$CLK_TCK" \
        'BEGIN { printf "%.4f %.1f\n", 100 * c / hz / (b - a), w / (b - a) }')"
    MP_TICKS=$(awk '$1 == "tick"' "$WORK/probe" | wc -l)
    MP_KEYS=$(awk '$1 == "key"' "$WORK/probe" | wc -l)
    # This run's tails, in ms, to show whether a few runs hold the outliers.
    MP_EP99=$(awk '$1 == "tick" && $2 == "Engine" { print $3 / 1e6 }' "$WORK/probe" | stats | field 3)
    MP_EMAX=$(awk '$1 == "tick" && $2 == "Engine" { print $3 / 1e6 }' "$WORK/probe" | stats | field 4)
    MP_FMAX=$(awk '$1 == "tick" && $2 == "Fishone" { print $3 / 1e6 }' "$WORK/probe" | stats | field 4)
    MP_KMAX=$(awk '$1 == "key" { print $2 / 1e6 }' "$WORK/probe" | stats | field 4)
}

for run in $(seq "$RUNS"); do
    say "run $run of $RUNS"

    # Beside the idle baseline, two loops that sleep Fishone's 1.6 s, the
    # second in two stages (see tick_floor.cpp): how late this machine wakes
    # from a long sleep, and how late from a short one after it.
    MORVAINE_MEASURE_OUT=$WORK/long-one start "$PLAYDIR" "$FLOOR" 1000 1600
    long_one=$PID
    sleep 0.8
    MORVAINE_MEASURE_OUT=$WORK/long-two start "$PLAYDIR" "$FLOOR" 1000 1600 two-stage
    long_two=$PID

    # The baseline: its window shown, waiting for events.
    start "$PLAYDIR" "$BASELINE"
    wait_visible "$PID"
    sleep "$SETTLE_S"
    read -r b_cpu b_wakes <<<"$(cpu_window "$PID" "$CPU_S")"
    taken "$b_wakes" baseline
    b_hwm=$(hwm_kib "$PID")
    stop "$PID"
    stop "$long_one"
    stop "$long_two"
    awk '$1 == "tick" { print $3 }' "$WORK/long-one" >>"$WORK/raw/long-one"
    awk '$1 == "tick" { print $3 }' "$WORK/long-two" >>"$WORK/raw/long-two"

    # The game as shipped: the power-on display, then play (F1, no sound).
    start "$PLAYDIR" "$GAME"
    wait_visible "$PID"
    sleep "$SETTLE_S"
    read -r g_on_cpu g_on_wakes <<<"$(cpu_window "$PID" "$CPU_S")"
    taken "$g_on_wakes" "the game (power-on)"
    press_f1 "$WIN"
    sleep "$SETTLE_S"
    read -r g_play_cpu g_play_wakes <<<"$(cpu_window "$PID" "$CPU_S")"
    taken "$g_play_wakes" "the game (play)"
    g_hwm=$(hwm_kib "$PID")
    stop "$PID"

    # The game after playing its F1 sound (SDL's disk audio driver): what
    # starting SDL's audio adds to the peak.
    mkdir -p "$WORK/sound/audio"
    cp "$ROOT/audio/move.wav" "$WORK/sound/audio/"
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$WORK/sound.raw start "$WORK/sound" "$GAME"
    wait_visible "$PID"
    press_f1 "$WIN"
    sleep "$SETTLE_S"
    sleep 0.5
    s_hwm=$(hwm_kib "$PID")
    stop "$PID"

    measured_play shipped
    m_ticks=$MP_TICKS m_keys=$MP_KEYS
    m_tails="$MP_EP99 $MP_EMAX $MP_FMAX $MP_KMAX"
    measured_play every
    e_ticks=$MP_TICKS e_keys=$MP_KEYS e_cpu=$MP_CPU e_wakes=$MP_WAKES
    e_tails="$MP_EP99 $MP_EMAX $MP_FMAX $MP_KMAX"

    # The floor: a loop that does nothing but wake once a millisecond.
    rm -f "$WORK/probe"
    MORVAINE_MEASURE_OUT=$WORK/probe start "$PLAYDIR" "$FLOOR" 1000
    sleep "$SETTLE_S"
    read -r f_cpu f_wakes <<<"$(cpu_window "$PID" "$CPU_S")"
    taken "$f_wakes" "the floor loop"
    stop "$PID"
    awk '$1 == "tick" { print $3 }' "$WORK/probe" >>"$WORK/raw/floor-ticks"

    echo "$run $b_cpu $b_wakes $b_hwm $g_on_cpu $g_on_wakes $g_play_cpu $g_play_wakes $g_hwm $s_hwm $f_cpu $f_wakes $m_ticks $m_keys $e_ticks $e_keys $e_cpu $e_wakes $m_tails $e_tails" >>"$RUNLOG"
done

# ------------------------------------------------------ the browser game
# The same game in each browser engine the tests use (tests/web/engines.mjs;
# WEB_ENGINES to choose), one after the other in the same run
# (tests/web/bench.mjs says how each figure is taken).
WEB_ENGINES=${WEB_ENGINES:-chromium firefox webkit wpe}
(cd "$ROOT" && cmake --preset web >/dev/null && cmake --build --preset web -j "$(nproc)" >/dev/null) ||
    die "the browser build failed (make web)"
for engine in $WEB_ENGINES; do
    say "browser: measuring the page in $engine"
    MORVAINE_BROWSER=$engine node "$ROOT/tests/web/bench.mjs" --seconds "$CPU_S" --runs "$RUNS" --starts "$START_RUNS" \
        >"$WORK/web-$engine.txt" 2>"$WORK/web-$engine.err" ||
        die "the browser measurement in $engine failed: $(tail -n5 "$WORK/web-$engine.err")"
done
# web KEY ENGINE: a figure of bench.mjs's in that engine.
web() { awk -v k="$1" '$1 == k { print $2; found = 1 } END { if (!found) print "nan" }' "$WORK/web-$2.txt"; }

# ---------------------------------------------------- in-process figures
json_times() { # json_times <file>: "<name> <real_time> <time_unit> <label>", or "<name> error <message>";
    # the names without their "/iterations:N"
    awk '
        /"name":/          { n = $2; gsub(/[",]/, "", n); sub(/\/iterations:[0-9]+/, "", n); t = ""; u = ""; label = ""; e = "" }
        /"error_message":/ { e = $0; sub(/.*"error_message": "/, "", e); sub(/",?$/, "", e) }
        /"real_time":/     { t = $2; gsub(/,/, "", t) }
        /"time_unit":/     { u = $2; gsub(/[",]/, "", u) }
        /"label":/         { label = $0; sub(/.*"label": "/, "", label); sub(/",?$/, "", label) }
        /^    }/ && n != "" { if (e != "") print n, "error", e; else print n, t, u, label; n = "" }
    ' "$1"
}

say "redraw: Google Benchmark, $REDRAW_REPS repetitions"
"$REDRAW" --benchmark_repetitions="$REDRAW_REPS" --benchmark_min_time="$REDRAW_MIN_S" \
    --benchmark_out="$WORK/redraw.json" --benchmark_out_format=json >"$WORK/redraw.txt" 2>&1 ||
    die "the redraw benchmark failed: $(tail -n5 "$WORK/redraw.txt")"
json_times "$WORK/redraw.json" >"$WORK/redraw.times"
redraw_us() { # median of the repetitions, in µs
    awk -v n="$1" '$1 == n { print $2 }' "$WORK/redraw.times" | stats | field 2
}

say "sound: $SOUND_REPS calls a case"
sound_run() { # sound_run <tag> [VAR=value...]
    local tag=$1
    shift
    (cd "$ROOT" && env "$@" "$SOUND" --benchmark_repetitions="$SOUND_REPS" \
        --benchmark_out="$WORK/sound-$tag.json" --benchmark_out_format=json) >"$WORK/sound-$tag.txt" 2>&1 ||
        die "the sound benchmark failed: $(tail -n5 "$WORK/sound-$tag.txt")"
    json_times "$WORK/sound-$tag.json" >"$WORK/sound-$tag.times"
}
sound_run disk SDL_AUDIODRIVER=disk "SDL_DISKAUDIOFILE=$WORK/sound-bench.raw"
sound_run device -u SDL_AUDIODRIVER
WAV_MS=$(awk '
    /"wav_ms":/ { v = $2; gsub(/,/, "", v); print v; exit }' "$WORK/sound-disk.json")
[ -n "$WAV_MS" ] || WAV_MS=nan
sound_ms() { # sound_ms <tag> <benchmark>: median call in ms, or the error
    local f=$WORK/sound-$1.times
    if awk -v n="$2" '$1 ~ "^" n && $2 == "error" { found = 1 } END { exit !found }' "$f"; then
        awk -v n="$2" '$1 ~ "^" n && $2 == "error" { $1 = ""; $2 = ""; sub(/^ +/, ""); print; exit }' "$f"
        return
    fi
    awk -v n="$2/manual_time" '$1 == n { print $2 }' "$f" | stats | field 2
}
sound_driver() { awk -v n="$2/manual_time" '$1 == n && $2 != "error" && $4 != "" { print $4; exit }' "$WORK/sound-$1.times"; }

# ------------------------------------------------------------------ table
col() { awk -v c="$1" '{ print $c }' "$RUNLOG"; }
med_col() { col "$1" | stats | field 2; }

B_CPU=$(med_col 2) B_WAKES=$(med_col 3) B_HWM=$(med_col 4)
G_ON_CPU=$(med_col 5) G_ON_WAKES=$(med_col 6) G_PLAY_CPU=$(med_col 7) G_PLAY_WAKES=$(med_col 8)
G_HWM=$(med_col 9) S_HWM=$(med_col 10) F_CPU=$(med_col 11) F_WAKES=$(med_col 12)
E_CPU=$(med_col 17) E_WAKES=$(med_col 18)

tick_stats() { awk -v m="$1" -v n="$2" '$1 == m && $2 == n { print $3 / 1e6 }' "$WORK/raw/ticks" | stats; } # ms
read -r ES_N ES_MED ES_P99 ES_MAX <<<"$(tick_stats shipped Engine)"
read -r FS_N FS_MED FS_P99 FS_MAX <<<"$(tick_stats shipped Fishone)"
read -r EE_N EE_MED EE_P99 EE_MAX <<<"$(tick_stats every Engine)"
read -r FE_N FE_MED FE_P99 FE_MAX <<<"$(tick_stats every Fishone)"
read -r _ FL_MED FL_P99 FL_MAX <<<"$(awk '{ print $1 / 1e6 }' "$WORK/raw/floor-ticks" | stats)"
read -r L1_N L1_MED L1_P99 L1_MAX <<<"$(awk '{ print $1 / 1e6 }' "$WORK/raw/long-one" | stats)"
read -r L2_N L2_MED L2_P99 L2_MAX <<<"$(awk '{ print $1 / 1e6 }' "$WORK/raw/long-two" | stats)"
key_stats() { awk -v m="$1" -v k="$2" '($1 == m || m == "all") && $2 == k { print $3 / 1e6 }' "$WORK/raw/keys" | stats; }
read -r K_N K_MED K_P99 K_MAX <<<"$(key_stats shipped step)"
read -r KE_N KE_MED KE_P99 KE_MAX <<<"$(key_stats every step)"
read -r KF_N KF_MED _ KF_MAX <<<"$(key_stats all F1)"
read -r SG_N SG_MED _ _ <<<"$(stats <"$WORK/raw/startup-game")"
read -r SB_N SB_MED _ _ <<<"$(stats <"$WORK/raw/startup-baseline")"

R_CLEAR=$(redraw_us ClearScreen/manual_time)
R_STEP=$(redraw_us PorterStep/manual_time)
R_FULL_PLAY=$(redraw_us Full/Play)
R_FULL_ON=$(redraw_us Full/PowerOn)

SD_FIRST=$(sound_ms disk Sound/FirstCall)
SD_LATER=$(sound_ms disk Sound/LaterCall)
SR_FIRST=$(sound_ms device Sound/FirstCall)
SR_LATER=$(sound_ms device Sound/LaterCall)
SR_DRIVER=$(sound_driver device Sound/FirstCall)

# Formatting and verdicts; "nan" marks a figure that could not be taken.
fmt() { awk -v v="$1" -v d="${2:-2}" 'BEGIN { if (v == "nan" || v == "") print "—"; else printf "%.*f\n", d, v }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "nan" || b == "nan" || b + 0 <= 0) print "—"; else printf "%.2f×\n", a / b }'; }
le() { # le <value> <limit>: yes / no, or — when there is no value
    awk -v v="$1" -v l="$2" 'BEGIN {
        if (v == "nan" || v == "" || v !~ /^[-+0-9.eE]+$/) print "—"
        else if (v + 0 <= l + 0) print "yes"
        else printf "no (+%.3g)\n", v - l }'
}
mib() { awk -v k="$1" 'BEGIN { if (k == "nan" || k == "") print "nan"; else printf "%.2f\n", k / 1024 }'; }
numeric() { [[ "$1" =~ ^[-+0-9.eE]+$ ]]; }
over() { awk -v t="$1" -v w="$2" 'BEGIN { printf "%.2f\n", t - w }'; }

B_MIB=$(mib "$B_HWM") G_MIB=$(mib "$G_HWM") S_MIB=$(mib "$S_HWM")
HWM_RATIO_LIMIT=$(awk -v b="$B_MIB" 'BEGIN { printf "%.4f\n", 1.2 * b }')
mem_met() { # against 16 MiB and 1.2 times the baseline's
    local a b
    a=$(le "$1" 16)
    b=$(le "$1" "$HWM_RATIO_LIMIT")
    if [ "$a" = yes ] && [ "$b" = yes ]; then echo yes; else
        awk -v v="$1" -v l="$HWM_RATIO_LIMIT" 'BEGIN {
            s = ""; if (v > 16) s = sprintf("+%.2f MiB over 16 MiB", v - 16)
            if (v > l) s = s (s == "" ? "" : "; ") sprintf("+%.2f MiB over 1.2× baseline", v - l)
            print "no (" s ")" }'
    fi
}
lat() { echo "$(fmt "$1" 3) / $(fmt "$2" 3) / $(fmt "$3" 3) ms"; }
lat_met() { # median ≤ 0.1 ms and 99th percentile ≤ 0.5 ms
    local a b
    a=$(le "$1" 0.1)
    b=$(le "$2" 0.5)
    if [ "$a" = "—" ] || [ "$b" = "—" ]; then echo "—"; elif [ "$a" = yes ] && [ "$b" = yes ]; then echo yes; else
        echo "no (median $a, p99 $b)"
    fi
}
SG_LIMIT=$(awk -v b="$SB_MED" 'BEGIN { printf "%.4f\n", 1.2 * b }')
sound_over() { numeric "$1" && numeric "$WAV_MS" && over "$1" "$WAV_MS" || echo nan; }
sound_met() { # within 20 ms of the WAV's length
    local o
    o=$(sound_over "$1")
    numeric "$o" || {
        echo "—"
        return
    }
    awk -v o="$o" 'BEGIN { if (o <= 20 && o >= -20) print "yes"; else printf "no (+%.1f ms)\n", (o > 0 ? o : -o) - 20 }'
}
sound_cell() { numeric "$1" && echo "$(fmt "$1" 1) ms ($(fmt "$(sound_over "$1")" 1) over)" || echo "— ($1)"; }
cheaper() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "nan" || b == "nan") print "—"; else if (a < b) print "yes"; else printf "no (%.2f× the full)\n", a / b }'; }
R_FULL_MIN=$(awk -v a="$R_FULL_PLAY" -v b="$R_FULL_ON" 'BEGIN { print (a < b ? a : b) }')

# Twice the desktop game's figure, or 1 % of a core, whichever is larger.
web_limit() { awk -v d="$1" 'BEGIN { l = (d == "nan" || d == "") ? 1 : 2 * d; if (l < 1) l = 1; printf "%.4f\n", l }'; }
W_ON_LIMIT=$(web_limit "$G_ON_CPU") W_PLAY_LIMIT=$(web_limit "$G_PLAY_CPU")
# web_rows ENGINE: the browser rows of one engine. Chromium's main-thread
# time is DevTools' task time; the others' the CPU time of their content
# processes' main threads, read from /proc.
web_rows() {
    local e=$1 on play first kib reload main
    on=$(web web_cpu_power_on "$e") play=$(web web_cpu_play "$e") first=$(web web_first_frame_ms "$e")
    kib=$(web web_download_gz_kib "$e") reload=$(web web_reload_cached_ms "$e")
    if [ "$e" = chromium ]; then main="main-thread task time"; else main="content processes' main threads, /proc"; fi
    # WPE 2.38 runs the game on its WebAssembly interpreter (tests/web/engines.mjs says why).
    [ "$e" != wpe ] || main="$main, WebAssembly interpreted"
    echo "| 8 | browser, $(web web_browser "$e"): CPU, power-on display ($main, % of one core) | $(fmt "$on" 3) % | $(fmt "$G_ON_CPU" 3) % (desktop) | $(ratio "$on" "$G_ON_CPU") | ≤ $(fmt "$W_ON_LIMIT" 3) % | $(le "$on" "$W_ON_LIMIT") |"
    echo "| 8 | browser, $e: CPU, play after F1 ($main, % of one core) | $(fmt "$play" 3) % | $(fmt "$G_PLAY_CPU" 3) % (desktop) | $(ratio "$play" "$G_PLAY_CPU") | ≤ $(fmt "$W_PLAY_LIMIT" 3) % | $(le "$play" "$W_PLAY_LIMIT") |"
    echo "| 8 | browser, $e: every process's CPU, power-on / play (% of one core) | $(fmt "$(web web_cpu_all_power_on "$e")" 3) / $(fmt "$(web web_cpu_all_play "$e")" 3) % | | | | |"
    echo "| 8 | browser, $e: wake-ups a second in play | $(fmt "$(web web_wakes_play "$e")" 1) | $(fmt "$G_PLAY_WAKES" 1) (desktop) | | | |"
    echo "| 8 | browser, $e: navigation to first frame on screen: median / max of $(fmt "$(web web_first_frame_n "$e")" 0) | $(fmt "$first" 1) / $(fmt "$(web web_first_frame_max_ms "$e")" 1) ms | $(fmt "$SG_MED" 1) ms (desktop) | | ≤ 300 ms | $(le "$first" 300) |"
    echo "| 8 | browser, $e: a reload from the service worker's copy, navigation to first frame: median / max of $(fmt "$(web web_reload_cached_n "$e")" 0) ($(fmt "$(web web_reload_cached_requests "$e")" 0) other requests) | $(fmt "$reload" 1) / $(fmt "$(web web_reload_cached_max_ms "$e")" 1) ms | | | ≤ 150 ms | $(le "$reload" 150) |"
    echo "| 8 | browser, $e: everything downloaded, gzip -9 ($(web web_files "$e") KiB) | $(fmt "$kib" 1) KiB | | | < 512 KiB | $(le "$kib" 511.99) |"
}

# The Windows game under Wine, when build-windows holds it (make windows).
WINDOWS_EXE=$ROOT/build-windows/morvaine.exe
if [ -f "$WINDOWS_EXE" ]; then
    say "the Windows game under Wine (bench/windows.sh)"
    "$ROOT/bench/windows.sh" $([ "$MODE" = short ] && echo --short) "$WINDOWS_EXE" >"$WORK/windows.md" ||
        die "bench/windows.sh failed"
else
    echo "Not measured: no build-windows/morvaine.exe (make windows)." >"$WORK/windows.md"
fi

# The libretro core and RetroArch with it (bench/libretro.sh; make libretro).
say "the libretro core (bench/libretro.sh)"
"$ROOT/bench/libretro.sh" $([ "$MODE" = short ] && echo --short) >"$WORK/libretro.md" || die "bench/libretro.sh failed"

COMMIT=$(git -C "$ROOT" describe --always --dirty 2>/dev/null || echo unknown)
LOAD_END=$(cut -d' ' -f1 /proc/loadavg)
CPU_MODEL=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
[ -n "$CPU_MODEL" ] || CPU_MODEL=unknown
TABLE=$WORK/table.md
{
    echo "# Morvaine benchmark results"
    echo
    echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $MODE mode, commit $COMMIT; $(nproc) cores, $CPU_MODEL;" \
        "kernel $(uname -r); load average $LOAD_START at the start, $LOAD_END at the end." \
        "$RUNS runs of ${CPU_S} s a CPU window; medians over the runs."
    echo
    echo "| # | figure | game | baseline | ratio | target | met? |"
    echo "|---|---|---|---|---|---|---|"
    echo "| 1 | CPU, power-on display (% of one core) | $(fmt "$G_ON_CPU" 3) % | $(fmt "$B_CPU" 3) % | $(ratio "$G_ON_CPU" "$B_CPU") | ≤ 0.1 % | $(le "$G_ON_CPU" 0.1) |"
    echo "| 1 | CPU, play: Engine + Fishone on (% of one core) | $(fmt "$G_PLAY_CPU" 3) % | $(fmt "$B_CPU" 3) % | $(ratio "$G_PLAY_CPU" "$B_CPU") | ≤ 1.5 % | $(le "$G_PLAY_CPU" 1.5) |"
    echo "| 1 | wakes a second: power-on / play | $(fmt "$G_ON_WAKES" 1) / $(fmt "$G_PLAY_WAKES" 1) | $(fmt "$B_WAKES" 1) | | | |"
    echo "| 1 | CPU, play with every tick delivered (measuring build, keys pressed) | $(fmt "$E_CPU" 3) %, $(fmt "$E_WAKES" 0) wakes/s | | $(ratio "$E_CPU" "$F_CPU") of the floor | | |"
    echo "| 1 | floor: a loop that only wakes each ms | $(fmt "$F_CPU" 3) %, $(fmt "$F_WAKES" 0) wakes/s | | | | |"
    echo "| 2 | tick lateness, Engine, as shipped: median / p99 / max of $ES_N | $(lat "$ES_MED" "$ES_P99" "$ES_MAX") | | | median ≤ 0.1 ms, p99 ≤ 0.5 ms | $(lat_met "$ES_MED" "$ES_P99") |"
    echo "| 2 | tick lateness, Fishone, as shipped: median / p99 / max of $FS_N | $(lat "$FS_MED" "$FS_P99" "$FS_MAX") | | | median ≤ 0.1 ms, p99 ≤ 0.5 ms | $(lat_met "$FS_MED" "$FS_P99") |"
    echo "| 2 | tick lateness, Engine, every tick delivered: median / p99 / max of $EE_N | $(lat "$EE_MED" "$EE_P99" "$EE_MAX") | | | median ≤ 0.1 ms, p99 ≤ 0.5 ms | $(lat_met "$EE_MED" "$EE_P99") |"
    echo "| 2 | tick lateness, Fishone, every tick delivered: median / p99 / max of $FE_N | $(lat "$FE_MED" "$FE_P99" "$FE_MAX") | | | median ≤ 0.1 ms, p99 ≤ 0.5 ms | $(lat_met "$FE_MED" "$FE_P99") |"
    echo "| 2 | floor: 1 ms sleeps: median / p99 / max | $(lat "$FL_MED" "$FL_P99" "$FL_MAX") | | | | |"
    echo "| 2 | floor: 1.6 s sleeps in one stage: median / p99 / max of $L1_N | $(lat "$L1_MED" "$L1_P99" "$L1_MAX") | | | | |"
    echo "| 2 | floor: 1.6 s sleeps in two stages: median / p99 / max of $L2_N | $(lat "$L2_MED" "$L2_P99" "$L2_MAX") | | | | |"
    echo "| 3 | peak resident memory, play (VmHWM) | $(fmt "$G_MIB") MiB | $(fmt "$B_MIB") MiB | $(ratio "$G_MIB" "$B_MIB") | ≤ 16 MiB, ≤ 1.2× | $(mem_met "$G_MIB") |"
    echo "| 3 | peak resident memory, after the F1 sound (disk audio) | $(fmt "$S_MIB") MiB | $(fmt "$B_MIB") MiB | $(ratio "$S_MIB" "$B_MIB") | ≤ 16 MiB, ≤ 1.2× | $(mem_met "$S_MIB") |"
    echo "| 4 | start-up, exec to first frame: median of $SG_N / $SB_N | $(fmt "$SG_MED" 1) ms | $(fmt "$SB_MED" 1) ms | $(ratio "$SG_MED" "$SB_MED") | ≤ 1.2× | $(le "$SG_MED" "$SG_LIMIT") |"
    echo "| 5 | key to screen, porter steps, as shipped: median / p99 / max of $K_N | $(lat "$K_MED" "$K_P99" "$K_MAX") | | | ≤ 1 ms | $(le "$K_MAX" 1) |"
    echo "| 5 | key to screen, porter steps, every tick delivered: median / p99 / max of $KE_N | $(lat "$KE_MED" "$KE_P99" "$KE_MAX") | | | ≤ 1 ms | $(le "$KE_MAX" 1) |"
    echo "| 5 | key to screen, F1 with no sound (ClearScreen): median / max of $KF_N | $(fmt "$KF_MED" 3) / $(fmt "$KF_MAX" 3) ms | | | ≤ 1 ms | $(le "$KF_MAX" 1) |"
    echo "| 6 | sound call, disk driver, first call (WAV $(fmt "$WAV_MS" 1) ms) | $(sound_cell "$SD_FIRST") | | | ≤ WAV + 20 ms | $(sound_met "$SD_FIRST") |"
    echo "| 6 | sound call, disk driver, later call | $(sound_cell "$SD_LATER") | | | ≤ WAV + 20 ms | $(sound_met "$SD_LATER") |"
    echo "| 6 | sound call, this machine's device${SR_DRIVER:+ ($SR_DRIVER)}, first / later | $(sound_cell "$SR_FIRST") / $(sound_cell "$SR_LATER") | | | ≤ WAV + 20 ms | $(sound_met "$SR_FIRST") / $(sound_met "$SR_LATER") |"
    echo "| 7 | redraw, ClearScreen change (55 sprites hidden) | $(fmt "$R_CLEAR" 1) µs | | $(ratio "$R_CLEAR" "$R_FULL_MIN") of full | < full | $(cheaper "$R_CLEAR" "$R_FULL_MIN") |"
    echo "| 7 | redraw, one porter step | $(fmt "$R_STEP" 2) µs | | $(ratio "$R_STEP" "$R_FULL_MIN") of full | < full | $(cheaper "$R_STEP" "$R_FULL_MIN") |"
    echo "| 7 | redraw, full: play scene / power-on scene | $(fmt "$R_FULL_PLAY" 1) / $(fmt "$R_FULL_ON" 1) µs | | | | |"
    for engine in $WEB_ENGINES; do web_rows "$engine"; done
    echo
    echo "Partial redraws are set against the cheaper full redraw. The baseline has no"
    echo "timers, keys, sound or scene, so those rows have no baseline column; the floor"
    echo "rows stand beside the play figures instead."
    echo
    echo "The Windows game under Wine, in the same run (Wine's figures stand in for Windows'):"
    echo
    cat "$WORK/windows.md"
    echo
    echo "The libretro core, in the same run:"
    echo
    echo "| # | figure | core | beside | difference | target | met? |"
    echo "|---|---|---|---|---|---|---|"
    cat "$WORK/libretro.md"
} >"$TABLE"

{
    cat "$TABLE"
    echo
    echo "## Per run"
    echo
    echo "| run | baseline CPU % | baseline wakes/s | baseline VmHWM KiB | power-on CPU % | power-on wakes/s | play CPU % | play wakes/s | play VmHWM KiB | after sound VmHWM KiB | floor CPU % | floor wakes/s | ticks, as shipped | keys, as shipped | ticks, every | keys, every | every-tick CPU % | every-tick wakes/s | as shipped: Engine p99 / max, Fishone max, key max (ms) | every tick: the same (ms) |"
    echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
    awk '{ s = "|"; for (i = 1; i <= 18; i++) s = s " " $i " |"
           printf "%s %.3f / %.3f, %.3f, %.3f | %.3f / %.3f, %.3f, %.3f |\n", s, $19, $20, $21, $22, $23, $24, $25, $26 }' "$RUNLOG"
    echo
    echo "Start-up, ms: game $(tr '\n' ' ' <"$WORK/raw/startup-game"); baseline $(tr '\n' ' ' <"$WORK/raw/startup-baseline")"
    echo
    echo "Key presses sent a run: $N_KEYS, $KEY_GAP_MS ms apart."
    echo
    for engine in $WEB_ENGINES; do
        echo "Browser, $(web web_browser "$engine"), power-on / play main-thread CPU a run (%): $(web web_per_run "$engine")"
        echo
    done
    echo
    echo '```'
    cat "$WORK/redraw.txt"
    echo '```'
    echo
    echo '```'
    grep -h -v -e CRITICAL -e '^ALSA lib' "$WORK/sound-disk.txt" "$WORK/sound-device.txt" || true
    echo '```'
} >"$OUT"

cat "$TABLE"
echo
say "written to ${OUT#"$ROOT"/} (with the per-run figures)"

# Every figure must have been taken; the timings themselves are not checked.
missing=0
for v in "$B_CPU" "$G_ON_CPU" "$G_PLAY_CPU" "$F_CPU" "$EE_MED" "$FL_MED" "$B_HWM" "$G_HWM" "$SG_MED" "$SB_MED" "$R_CLEAR" "$R_STEP" "$R_FULL_PLAY"; do
    numeric "$v" || missing=$((missing + 1))
done
for engine in $WEB_ENGINES; do
    for k in web_cpu_power_on web_cpu_play web_first_frame_ms web_reload_cached_ms web_download_gz_kib; do
        numeric "$(web "$k" "$engine")" || missing=$((missing + 1))
    done
done
numeric "$SD_LATER" || missing=$((missing + 1))
[ "$K_N" -gt 0 ] || missing=$((missing + 1))
[ "$FS_N" -gt 0 ] || [ "$MODE" = short ] || missing=$((missing + 1))
[ "$missing" -eq 0 ] || die "$missing figure(s) could not be taken"
