#!/bin/sh
# The README's lists of what make play and make test install are the install
# script's own: each block between "<!-- packages GROUP -->" and
# "<!-- end packages -->" names, in backticks, exactly the packages that
# GROUP adds (for test, those beyond the game's; arm64, the cross build's).
set -u
src=$1
failed=0
# The backticked words of a block, one a line, sorted.
block() {
    awk -v group="$1" '
        index($0, "<!-- packages " group " -->") { on = 1 }
        on { print }
        on && index($0, "<!-- end packages -->") { exit }
    ' "$src/README.md" | grep -o '`[^`]*`' | tr -d '`' | sort -u
}
listed() { sh "$src/scripts/install-deps.sh" --list "$1" | sort -u; }

game=$(listed game)
check() {
    group=$1 want=$2
    have=$(block "$group")
    if [ -z "$have" ]; then
        echo "FAIL: README.md has no <!-- packages $group --> block"
        failed=1
    elif [ "$have" != "$want" ]; then
        echo "FAIL: README.md's $group list differs from scripts/install-deps.sh --list $group:"
        echo "$want" >"${TMPDIR:-/tmp}/want.$$"
        echo "$have" | diff "${TMPDIR:-/tmp}/want.$$" - | sed -n 's/^[<>]/&/p' | sed 's/^</  missing from README:/; s/^>/  not installed:/'
        rm -f "${TMPDIR:-/tmp}/want.$$"
        failed=1
    fi
}
check game "$game"
check test "$(listed test | grep -vxF "$game")"
check arm64 "$(listed arm64)"
[ $failed -eq 0 ] && echo "README.md lists what make play, make test and make deps-arm64 install, as the install script does"
exit $failed
