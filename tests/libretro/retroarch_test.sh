#!/bin/sh
# The core in Debian's RetroArch, as a player runs it: a private Xvfb, a
# private PulseAudio with a null sink (which paces RetroArch at 60 frames a
# second), a throwaway config, home and core folder. Keys go through
# RetroArch's own input, each held 100 ms (it reads the keys once a frame).
# The core logs each flag change at debug level with its game time, so the
# test knows when the presses were taken, and the replay tool gives the
# frame the rules show for those presses.
#
#   retroarch_test.sh CORE INFO REPLAY CASE     CASE: power_on, start_then_right, save_state, rewind
set -eu
core=$1
info=$2
replay=$3
case=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/private_xvfb.sh"
. "$here/../support/private_pulse.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/morvaine-retroarch.XXXXXX")
xvfb=""
pulse=""
retroarch=""
cleanup() {
    for pid in $retroarch $pulse $xvfb; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [ -n "${KEEP_WORK:-}" ] || [ -f "$work/failed" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() {
    : >"$work/failed"
    echo "FAIL: $*; what it saw is kept in $work" >&2
    [ -f "$work/retroarch.log" ] && tail -20 "$work/retroarch.log" >&2
    exit 1
}

mkdir -p "$work/cores" "$work/info" "$work/home" "$work/states" "$work/shots"
cp "$core" "$work/cores/"
cp "$info" "$work/info/"
start_private_xvfb "$work" || fail "no Xvfb"
start_private_pulse "$work" || fail "no PulseAudio"

cat >"$work/retroarch.cfg" <<CFG
libretro_directory = "$work/cores"
libretro_info_path = "$work/info"
savestate_directory = "$work/states"
savefile_directory = "$work/states"
screenshot_directory = "$work/shots"
system_directory = "$work/home"
video_gpu_screenshot = "false"
audio_driver = "pulse"
load_dummy_on_core_shutdown = "false"
config_save_on_exit = "false"
pause_nonactive = "false"
video_fullscreen = "false"
rewind_enable = "true"
rewind_granularity = "1"
savestate_auto_save = "false"
savestate_auto_load = "false"
savestate_thumbnail_enable = "false"
savestate_file_compression = "false"
libretro_log_level = "0"
log_verbosity = "true"
CFG

# RetroArch aborts in libdbus without a session bus unless told not to.
export DBUS_FATAL_WARNINGS=0 HOME="$work/home" \
    XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/pulse"
# Frames enough for the case: RetroArch takes the first keys a second or
# two after its window shows.
case $case in power_on) frames=60 ;; start_then_right) frames=480 ;; *) frames=720 ;; esac
retroarch --config "$work/retroarch.cfg" -L "$work/cores/$(basename "$core")" --max-frames "$frames" \
    --max-frames-ss --max-frames-ss-path "$work/last.png" --verbose >"$work/retroarch.log" 2>&1 &
retroarch=$!

# The game time of the first flag change matching PATTERN, once the core has logged it.
change_time() {
    tries=200
    while :; do
        line=$(grep -m1 "\[Morvaine\] [0-9]* $1\$" "$work/retroarch.log" 2>/dev/null || true)
        [ -z "$line" ] || break
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "the core never logged \"$1\""
        kill -0 "$retroarch" 2>/dev/null || fail "RetroArch ended before \"$1\""
        sleep 0.05
    done
    echo "$line" | sed 's/.*\[Morvaine\] \([0-9]*\) .*/\1/'
}
press() {
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
}
# Presses KEY until the core logs PATTERN (RetroArch takes no keys for a
# while after it starts, and misses some under load); prints the time of
# the change. A press again comes 0.6 s on, so that one taken late was
# taken within the 400 ms move it started, and is dropped by the rules.
press_until() {
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        press "$1"
        sleep 0.6
        if grep -q "\[Morvaine\] [0-9]* $2\$" "$work/retroarch.log"; then
            change_time "$2"
            return
        fi
    done
    fail "RetroArch took no $1"
}
# Start, then Right once RetroArch takes keys, until the step has ended;
# sets started (the start's game time) and right (the step's).
start_and_step() {
    started=$(press_until Return "hide Omino(2)")
    right=$(press_until Right "show Omino(2)")
    change_time "show Omino(3)" >/dev/null
}
# Presses KEY until RetroArch's log has a line more matching PATTERN.
press_until_logged() {
    before=$(grep -c "$2" "$work/retroarch.log" || true)
    for _ in 1 2 3 4 5; do
        press "$1"
        sleep 0.3
        [ "$(grep -c "$2" "$work/retroarch.log" || true)" -gt "$before" ] && return
    done
    fail "RetroArch took no $1"
}
# Takes a screenshot (F8) and prints its path.
screenshot() {
    for _ in 1 2 3 4 5; do
        press F8
        sleep 0.3
        shot=$(ls "$work/shots/"*.png 2>/dev/null | head -1)
        [ -z "$shot" ] || { echo "$shot"; return; }
    done
    fail "no screenshot taken"
}
# The replay tool's frame at MS for the presses so far, into FILE.
reference() {
    "$replay" "$work/presses.script" --sound-ms 120 --until "$1" --frame "$1:$2" >"$work/replay.out" ||
        fail "the replay tool failed"
}
# The game time of some frame of the replay between FROM and TO that SHOT
# equals, or nothing: the frames at FROM and at each change after it.
matching_time() {
    "$replay" "$work/presses.script" --sound-ms 120 --until "$2" >"$work/changes.out" || fail "the replay tool failed"
    times="$1 $(awk -v from="$1" -v to="$2" '$1 > from && $1 <= to { print $1 }' "$work/changes.out" | uniq)"
    args=""
    for ms in $times; do args="$args --frame $ms:$work/at-$ms.png"; done
    "$replay" "$work/presses.script" --sound-ms 120 --until "$2" $args >/dev/null || fail "the replay tool failed"
    for ms in $times; do
        if same "$3" "$work/at-$ms.png"; then
            echo "$ms"
            return
        fi
    done
}
same() {
    diff=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    [ "$diff" = "0" ]
}
ended() {
    wait "$retroarch" || fail "RetroArch ended with $?"
    retroarch=""
    [ -f "$work/last.png" ] || fail "RetroArch took no screenshot"
}
# The game's time at the last frame: its frames are counted from 0.
last_ms=$(((frames - 1) * 1000 / 60))

change_time "hide Indietro(11)" >/dev/null
xdotool search --sync --limit 1 --class retroarch >/dev/null
case $case in
power_on)
    ended
    : >"$work/presses.script"
    reference 0 "$work/expected.png"
    same "$work/last.png" "$work/expected.png" || fail "the power-on display differs from the replay tool's"
    ;;
start_then_right)
    start_and_step
    printf '%s F1\n%s Right\n' $((started - 120)) "$right" >"$work/presses.script"
    ended
    reference "$last_ms" "$work/expected.png"
    same "$work/last.png" "$work/expected.png" ||
        fail "after Start at $((started - 120)) ms and Right at $right ms the frame is not the rules' one"
    ;;
save_state)
    start_and_step
    sleep 0.1
    press_until_logged F2 "Saving state \".*Morvaine.state\""
    press_until Right "show Omino(4)" >/dev/null
    change_time "show Omino(5)" >/dev/null
    press_until_logged F4 "Loading state \".*Morvaine.state\""
    shot=$(screenshot)
    ! grep -q "lacks serialized" "$work/retroarch.log" || fail "RetroArch refused the core's save states"
    printf '%s F1\n%s Right\n' $((started - 120)) "$right" >"$work/presses.script"
    # The core's state in RetroArch's file: its frame count follows the magic
    # and the version; the game stood at the last frame's time.
    at=$(LC_ALL=C grep -boa MRVN "$work/states/Morvaine.state" | head -1 | cut -d: -f1)
    [ -n "$at" ] || fail "no state of the core's in RetroArch's file"
    frame=$(od -An -tu8 -j $((at + 8)) -N8 "$work/states/Morvaine.state" | tr -d ' ')
    saved=$(((frame - 1) * 1000 / 60))
    # Loaded, the game goes on from there until the screenshot, a few frames on.
    found=$(matching_time "$saved" $((saved + 1000)) "$shot")
    [ -n "$found" ] || fail "the frame after the state was loaded is not the game's at the save ($saved ms) or soon after"
    echo "the state saved at $saved ms showed the frame at $found ms"
    ;;
rewind)
    start_and_step
    sleep 0.2
    second=$(press_until Right "show Omino(4)")
    change_time "show Omino(5)" >/dev/null
    xdotool keydown r
    sleep 1.5
    xdotool keyup r
    shot=$(screenshot)
    # Some frame of the game before the second Right: on the power-on
    # display, the bank, the first turtle or halfway there.
    printf '%s F1\n%s Right\n' $((started - 120)) "$right" >"$work/presses.script"
    found=$(matching_time 0 $((second - 1)) "$shot")
    [ -n "$found" ] || fail "the frame after the rewind is none of the game's before the second Right"
    echo "rewound to the frame at $found ms"
    ;;
*) fail "no case $case" ;;
esac
echo "PASS: $case"
