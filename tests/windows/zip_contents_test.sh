#!/bin/sh
# The zip holds the program, its sound, the README and the licence (when
# the game has one), with no folder above them, and the program in it is
# the one built.
#
#   zip_contents_test.sh ZIP PROGRAM.exe WITH_LICENSE(0|1)
set -eu
zip=$1 program=$2 with_license=$3
failed=0
fail() { echo "FAIL: $*"; failed=1; }

expected="README.txt audio/move.wav morvaine.exe"
[ "$with_license" = 1 ] && expected="LICENSE $expected"
entries=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
echo "entries: $entries"
[ "$entries" = "$expected" ] || fail "entries are '$entries', not '$expected'"
unzip -p "$zip" morvaine.exe | cmp -s - "$program" || fail "morvaine.exe in the zip is not the program built"
unzip -p "$zip" README.txt | grep -q "$(printf '\r')$" || fail "README.txt has no CR LF line ends"

[ $failed -eq 0 ] && echo "PASS"
exit $failed
