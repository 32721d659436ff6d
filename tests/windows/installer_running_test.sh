#!/bin/sh
# The installer and the uninstaller with the game running, under Wine on a
# private Xvfb, in a throwaway Wine prefix: silent, they end with a non-zero
# status and change nothing; with a window they ask for the game to be
# closed, and Cancel changes nothing while Retry, once it is closed, goes
# on. An upgrade to the next version replaces every file, and one whose
# file is held open by another program replaces none. The uninstaller takes
# away the parent folders the install made, once they are empty, and no
# other.
#
#   installer_running_test.sh SETUP.exe PROGRAM.exe VERSION NEXT_SETUP.exe NEXT_PROGRAM.exe NEXT_VERSION HOLD_FILE.exe
set -u
setup=$1 program=$2 version=$3 next_setup=$4 next_program=$5 next_version=$6 hold_file=$7
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/windows/installer_fixture.sh"
uninstaller='C:\Program Files\Morvaine\uninstall.exe'

# What the install is: its folders and files with their sums (the half-laid
# folders of an upgrade among them), the shortcut's, and the Add/Remove
# Programs entry.
install_state() {
    (cd "$prefix/drive_c" && find "Program Files" "ProgramData/Microsoft/Windows/Start Menu" -path '*Morvaine*' |
        LC_ALL=C sort |
        while read -r f; do if [ -f "$f" ]; then md5sum "$f"; else echo "folder $f"; fi; done)
    wine_run reg.exe query "$key" 2>&1 | tr -d '\r' | sed '/^$/d'
}
# installed VERSION PROGRAM: the install holds that program and README.
installed() {
    cmp -s "$folder/morvaine.exe" "$2" || { echo "morvaine.exe is not the $1 program"; return; }
    grep -q "^Morvaine $1 for Windows" "$folder/README.txt" || echo "README.txt is not $1's"
    wine_run reg.exe query "$key" /v DisplayVersion | tr -d '\r' | grep -q "REG_SZ *$1\$" ||
        echo "Add/Remove Programs does not say $1"
}
# wait_gone PATTERN SECONDS: until no process of the prefix matches.
wait_gone() {
    tries=$(($2 * 10))
    while [ -n "$(prefix_pids "$1")" ]; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || return 1
        sleep 0.1
    done
}
# The installed game, left running; its run waits for every process of the
# prefix, so the setup runs share its Wine server.
start_game() {
    wine_run --wait 'C:\Program Files\Morvaine\morvaine.exe' >>"$work/game.log" 2>&1 &
    game_run=$!
    game_window=$(timeout 30 xdotool search --sync --name '^Morvaine$' | head -n 1)
    [ -n "$game_window" ] || fail "no window of the installed game within 30 s"
}
# Its process ended, as when it is closed: what the installer waits for.
end_game() {
    for pid in $(prefix_pids 'morvaine\.exe'); do kill "$pid"; done
    wait_gone 'morvaine\.exe' 15 || fail "the game had not ended 15 s after it was killed"
}
# A window of Wine's whose title is TITLE, within 30 s; answers KEY to it
# (by XTEST: keys sent with XSendEvent were not always taken under Wine).
answer() { # TITLE KEY
    w=$(timeout 30 xdotool search --sync --name "^$1\$" | head -n 1)
    if [ -z "$w" ]; then
        fail "no window '$1' within 30 s"
        return 1
    fi
    xdotool windowfocus --sync "$w" 2>/dev/null || true
    xdotool key "$2"
}
# unchanged NAME: the state is as it was before NAME.
unchanged() {
    install_state >"$work/after"
    diff "$work/before" "$work/after" >"$work/diff" || fail "$1 changed the install: $(tr '\n' ' ' <"$work/diff")"
}
status_of() { "$@" >/dev/null; echo $?; }

wine_run --wait "$setup" /S || fail "the first install ended with status $?"
start_game
install_state >"$work/before"

# Silent, with the game running: a non-zero status, and nothing changes.
[ "$(status_of wine_run "$next_setup" /S)" -ne 0 ] || fail "the silent upgrade over the running game ended with status 0"
unchanged "the silent upgrade over the running game"
# The uninstaller runs from a copy of itself, whose status only a caller
# that names the folder with _?= gets (NSIS's way); the plain one changes
# nothing either.
[ "$(status_of wine_run "$uninstaller" /S '_?=C:\Program' 'Files\Morvaine')" -ne 0 ] ||
    fail "the silent uninstall (_?=) with the game running ended with status 0"
unchanged "the silent uninstall (_?=) with the game running"
wine_run "$uninstaller" /S
wait_gone 'Un\.exe' 30 || fail "the uninstaller's copy had not ended in 30 s"
unchanged "the silent uninstall with the game running"

# With a window: Cancel.
caption="Morvaine $next_version Setup"
wine_run "$next_setup" >"$work/setup.log" 2>&1 &
setup_run=$!
answer "$caption" Escape
wait $setup_run
[ $? -eq 1 ] || fail "the upgrade cancelled did not end with status 1"
unchanged "the upgrade cancelled"

# The uninstaller's window: Cancel.
wine_run "$uninstaller"
answer "Morvaine Uninstall" Escape
wait_gone 'Un\.exe' 30 || fail "the uninstaller's copy had not ended in 30 s after Cancel"
unchanged "the uninstall cancelled"

# With a window: the game closed, then Retry; then each page by Return (I
# Agree, Install, Close) until the installer ends.
wine_run "$next_setup" >"$work/setup.log" 2>&1 &
setup_run=$!
timeout 30 xdotool search --sync --name "^$caption\$" >/dev/null || fail "no question from the upgrade within 30 s"
install_state >"$work/asked"
cmp -s "$work/before" "$work/asked" || fail "the upgrade changed the install before it asked"
end_game
answer "$caption" Return
pages=0
while kill -0 $setup_run 2>/dev/null && [ $pages -lt 20 ]; do
    page=$(xdotool search --name "^$caption: " | head -n 1)
    if [ -n "$page" ]; then
        xdotool windowfocus --sync "$page" 2>/dev/null && xdotool key Return
        pages=$((pages + 1))
    fi
    sleep 1
done
wait $setup_run
[ $? -eq 0 ] || fail "the upgrade retried did not end with status 0"
problem=$(installed "$next_version" "$next_program")
[ -z "$problem" ] || fail "after the upgrade retried: $problem"
[ ! -e "$folder/~setup-new" ] && [ ! -e "$folder/~setup-old" ] || fail "the upgrade left its folders behind"
wait $game_run 2>/dev/null

# A file held open by another program: the upgrade (back to this version)
# replaces none, though the files before it in the list could be moved.
wine_run --wait "$hold_file" 'C:\Program Files\Morvaine\audio\move.wav' 15 >"$work/hold.log" 2>&1 &
hold_run=$!
tries=100
until grep -q held "$work/hold.log" 2>/dev/null || [ $tries -eq 0 ]; do sleep 0.1; tries=$((tries - 1)); done
install_state >"$work/before"
[ "$(status_of wine_run "$setup" /S)" -ne 0 ] || fail "the upgrade with a file in use ended with status 0"
unchanged "the upgrade with a file in use"
problem=$(installed "$next_version" "$next_program")
[ -z "$problem" ] || fail "after the upgrade with a file in use: $problem"
for pid in $(prefix_pids 'hold_file\.exe'); do kill "$pid"; done
wait $hold_run 2>/dev/null

wine_run --wait "$uninstaller" /S || fail "the uninstall ended with status $?"
[ ! -e "$folder" ] || fail "Program Files\\Morvaine is still there after the game ended: $(ls -A "$folder" | tr '\n' ' ')"

# The folders above the install folder: those the install made go once they
# are empty, and no others. Each is installed twice (the second time over the
# first) and uninstalled once.
#   install folder | made before | put in by the player | gone after | kept after
# (lists comma-separated, under C:\)
while IFS='|' read -r target before added gone kept; do
    [ -n "$target" ] || continue
    windows_target=$(printf 'C:\\%s' "$target" | tr / '\\')
    IFS=,
    for d in $before; do mkdir -p "$prefix/drive_c/$d"; done
    IFS=' '
    # /D= takes the rest of the command line, unquoted: the path is passed
    # one word at a time and Wine joins them with spaces.
    for time in first second; do
        # shellcheck disable=SC2086
        wine_run --wait "$setup" /S /D=$windows_target || fail "installing into $target a $time time ended with status $?"
    done
    IFS=,
    for f in $added; do : >"$prefix/drive_c/$f"; done
    wine_run --wait "$windows_target\\uninstall.exe" /S
    for d in $gone; do [ ! -e "$prefix/drive_c/$d" ] || fail "installed into $target: $d is still there"; done
    for d in $kept $added; do [ -e "$prefix/drive_c/$d" ] || fail "installed into $target: $d is gone"; done
    for d in $kept; do [ "$d" = "Program Files" ] || rm -rf "${prefix:?}/drive_c/$d"; done
    IFS=' '
done <<'TABLE'
Program Files/My Games/Morvaine|||Program Files/My Games|Program Files
Program Files/My Games/Morvaine||Program Files/My Games/notes.txt||Program Files/My Games
Games/Deep/Morvaine|Games||Games/Deep|Games
Games/Morvaine|Games||Games/Morvaine|Games
TABLE

[ $failed -eq 0 ] && echo "PASS"
exit $failed
