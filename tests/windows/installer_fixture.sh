# Sourced by the installer's tests: a work folder, a private Xvfb and a
# throwaway Wine prefix (tests/support/wine-run.sh, its template from
# $MORVAINE_WINE_TEMPLATE), and what the tests check them with. The caller
# sets root (the repository) first.
work=$(mktemp -d "${TMPDIR:-/tmp}/morvaine-installer-XXXXXX")
xvfb=""
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
. "$root/tests/support/private_xvfb.sh"
start_private_xvfb "$work" || exit 1

prefix=$work/prefix
wine_run() { "$root/tests/support/wine-run.sh" --prefix "$prefix" "$@"; }
failed=0
fail() { echo "FAIL: $*"; failed=1; }
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvaine'
folder="$prefix/drive_c/Program Files/Morvaine"
shortcut="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Morvaine.lnk"
drive_c_files() { (cd "$prefix/drive_c" && find . | LC_ALL=C sort); }

# The processes of this test's prefix whose command line matches PATTERN
# (pgrep -f): other tests run Wine beside this one.
prefix_pids() {
    for pid in $(pgrep -f "$1"); do
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$prefix" && echo "$pid"
    done
}
