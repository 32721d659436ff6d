#!/bin/sh
# The installer as a player runs it, silently (/S), under Wine on a private
# Xvfb, in a throwaway Wine prefix: the program, its sound and its
# shortcut are there, Add/Remove Programs lists it, the shortcut starts it
# in the install folder, and the uninstaller takes everything away again.
#
#   installer_test.sh SETUP.exe PROGRAM.exe VERSION WITH_LICENSE(0|1)
#
# The Wine template is $MORVAINE_WINE_TEMPLATE (tests/support/wine-run.sh).
# What it does with the game running: installer_running_test.sh.
set -eu
setup=$1 program=$2 version=$3 with_license=$4
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/windows/installer_fixture.sh"

# Making the prefix; the game is not listed yet.
if wine_run reg.exe query "$key" >/dev/null 2>&1; then fail "listed before the install"; fi
drive_c_files >"$work/before"

# The installer returns before it has finished: wait for every process.
wine_run --wait "$setup" /S || fail "the installer ended with status $?"
files="morvaine.exe audio/move.wav README.txt uninstall.exe"
[ "$with_license" = 1 ] && files="$files LICENSE"
for f in $files; do [ -f "$folder/$f" ] || fail "no $f in Program Files\\Morvaine"; done
cmp -s "$folder/morvaine.exe" "$program" || fail "the installed morvaine.exe is not the program built"
[ -f "$shortcut" ] || fail "no Start-menu shortcut for all users"
# The shortcut's working folder is the install folder, as the shortcut itself
# says (its strings are UTF-16).
strings -el "$shortcut" | grep -qx 'C:\\Program Files\\Morvaine' || fail "the shortcut does not start in the install folder"

wine_run reg.exe query "$key" | tr -d '\r' >"$work/entry" || fail "not in Add/Remove Programs"
for value in "DisplayName REG_SZ Morvaine" "DisplayVersion REG_SZ $version" \
    "Publisher REG_SZ The Morvaine developers" 'DisplayIcon REG_SZ C:\Program Files\Morvaine\morvaine.exe,0' \
    'UninstallString REG_SZ "C:\Program Files\Morvaine\uninstall.exe"'; do
    sed 's/^ *//; s/    / /g' "$work/entry" | grep -qxF "$value" || fail "Add/Remove Programs has no '$value'"
done

# The shortcut starts the game (in the install folder); Esc ends it.
wine_run --wait start.exe /wait 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Morvaine.lnk' \
    >"$work/game.log" 2>&1 &
game=$!
if window=$(timeout 30 xdotool search --sync --name '^Morvaine$' | head -n 1) && [ -n "$window" ]; then
    pid=$(prefix_pids 'Morvaine.morvaine\.exe' | head -n 1)
    [ "$(readlink "/proc/$pid/cwd")" = "$folder" ] || fail "the game started from the shortcut runs in $(readlink "/proc/$pid/cwd")"
    # By XTEST, to the focused window: keys sent with XSendEvent were not
    # always taken under Wine.
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key Escape
else
    fail "no window from the shortcut within 30 s"
fi
# wine-run.sh returns when the game and everything of the prefix has ended.
waited=0
while kill -0 $game 2>/dev/null && [ $waited -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
if kill -0 $game 2>/dev/null; then
    fail "the game had not ended 10 s after Esc"
    kill $game
fi

wine_run --wait 'C:\Program Files\Morvaine\uninstall.exe' /S || fail "the uninstaller ended with status $?"
[ ! -e "$folder" ] || fail "Program Files\\Morvaine is still there: $(ls -A "$folder" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the shortcut is still there"
if wine_run reg.exe query "$key" >/dev/null 2>&1; then fail "still listed in Add/Remove Programs"; fi
# The uninstaller runs from a copy of itself in the user's Temp folder,
# which Windows deletes at the next restart; nothing else may be left.
drive_c_files | grep -v '^\./users/[^/]*/Temp/~nsu[^/]*\.tmp' >"$work/after"
if ! diff "$work/before" "$work/after" >"$work/left"; then fail "left behind in C:\\: $(grep '^>' "$work/left" | tr '\n' ' ')"; fi

[ $failed -eq 0 ] && echo "PASS"
exit $failed
