#!/bin/sh
# The replay tool's command line, case by case: what it is given, the exit
# status it must end with, and a pattern its message (stdout and stderr)
# must hold. Every refusal is one line naming what was wrong.
#
#   tests/replays/command_line_test.sh REPLAY SCRIPT_DIR [EMULATOR...]
#
# EMULATOR: what a build for another machine runs the tool through.
set -u
replay=$1
scripts=$2
shift 2
emulator="$*"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '0 F1 # game A\n# a line of its own\n\n100 Right 1   # held Shift\n' >"$work/comments.script"
printf '0 F1\n100 Right\n50 Left\n' >"$work/back.script"
printf '0 F1\n-5 Right\n' >"$work/negative.script"
printf '0 F1\n100 Right 9\n' >"$work/mask.script"
printf '0 F1\n100 Up\n' >"$work/name.script"
printf '0 F1\n100 255\n' >"$work/code.script"
printf '0 F1\n100\n' >"$work/nokey.script"
printf '0 F1\n100 Right 1 2\n' >"$work/extra.script"
printf '0 F1\n86400001 Right\n' >"$work/late.script"
# The bounds of what is read and echoed: a line of exactly the longest
# length, one a byte longer, a NUL, a long number, escape sequences and bytes
# that are no text.
longest=4096
{ printf '0 F1'; printf '%*s\n' $((longest - 4)) ''; } >"$work/longest.script"
{ printf '0 F1\n0 F1'; printf '%*s\n' $((longest - 3)) ''; } >"$work/long.script"
printf '0 F1\n100\0 Right\n' >"$work/nul.script"
long=$(printf '%04000d' 0 | tr 0 1)
printf '%s F1\n' "$long" >"$work/number.script"
esc=$(printf '\033[2J')
printf '0 F1\n100 \033[31mred\n' >"$work/escape.script"
printf '0 F1\n100 \377\376\n' >"$work/bytes.script"
good=$scripts/start_and_quit.script

failed=0
count=0
# status | pattern (grep -E) | arguments (word-split; $good, $work) | what
# standard input is piped from (a command; nothing unless told)
while IFS='|' read -r want pattern args feed; do
    [ -n "$want" ] || continue
    count=$((count + 1))
    eval "set -- $args"
    output=$( (eval "${feed:-:}") | timeout 20 $emulator "$replay" "$@" 2>&1)
    status=$?
    lines=$(printf '%s\n' "$output" | grep -c .)
    if [ "$status" -ne "$want" ] || ! printf '%s\n' "$output" | grep -Eq -- "$pattern" ||
        { [ "$want" -eq 2 ] && [ "$lines" -ne 1 ]; }; then
        echo "FAIL: morvaine-replay $args: status $status (want $want), output:"
        printf '%s\n' "$output" | head -5
        failed=$((failed + 1))
    fi
done <<TABLE
0|^usage: morvaine-replay|--help
0|^usage: morvaine-replay|"\$good" --until 10 --help
0|same millisecond as a due tick comes after the tick|--help
2|no script given|
2|no script given|--until 100
2|unknown option "--bogus"|--bogus "\$good"
2|unknown option "-x"|"\$good" -x
2|--until needs a value|"\$good" --until
2|--until "-1": not whole milliseconds from 0 to 86400000|--until -1 "\$good"
2|--until "1000:junk"|"\$good" --until 1000:junk
2|--until "86400001"|"\$good" --until 86400001
2|--until "18446744073709551616"|"\$good" --until 18446744073709551616
2|--until "\+5"|"\$good" --until +5
2|--until ""|"\$good" --until ""
2|--sound-ms "5:x"|--sound-ms 5:x "\$good"
2|--sound-ms "10001": not whole milliseconds from 0 to 10000|--sound-ms 10001 "\$good"
2|--frame "700": not MS:FILE.png|"\$good" --frame 700
2|--frame "700:": not MS:FILE.png|"\$good" --frame 700:
2|--frame "x:f.png": the time|"\$good" --frame x:f.png
2|--frame at 9000 comes after the end of the run, 1300|"\$good" --frame 9000:"\$work/f.png"
2|one script only|"\$good" "\$good"
2|back.script: line 3: times must not go back|"\$work/back.script"
2|negative.script: line 2: "-5" is not a time|"\$work/negative.script"
2|late.script: line 2: "86400001" is not a time|"\$work/late.script"
2|mask.script: line 2: "9" is not a modifier mask|"\$work/mask.script"
2|name.script: line 2: "Up" is not a key: Esc, F1, F2, Left, Right or a virtual-key number from 1 to 254|"\$work/name.script"
2|code.script: line 2: "255" is not a key|"\$work/code.script"
2|nokey.script: line 2: no key after the time|"\$work/nokey.script"
2|extra.script: line 2: "2" after the modifier mask|"\$work/extra.script"
1|can't read .*/missing.script: No such file or directory|"\$work/missing.script"
1|can't read .*: a folder, not a script$|"\$work"
1|can't read /dev/zero: not a regular file or a pipe$|/dev/zero
1|can't read /dev/null: not a regular file or a pipe$|/dev/null
0|^1030 show Omino\(4\)$|--sound-ms 120 /dev/stdin|cat "\$good"
2|^morvaine-replay: /dev/stdin: line 1: longer than 4096 bytes|/dev/stdin|cat /dev/zero
2|long.script: line 2: longer than 4096 bytes|"\$work/long.script"
0|^0 hide |"\$work/longest.script"
2|nul.script: line 2: a NUL \(\\\\0\) at byte 4; a script is text|"\$work/nul.script"
2|number.script: line 1: "1{40}\.\.\." is not a time|"\$work/number.script"
2|escape.script: line 2: "\\\\x1b\[31mred" is not a key|"\$work/escape.script"
2|bytes.script: line 2: "\\\\xff\\\\xfe" is not a key|"\$work/bytes.script"
2|--until "1{40}\.\.\.": not whole|"\$good" --until "\$long"
2|--until "\\\\x1b\[2J": not whole|"\$good" --until "\$esc"
2|unknown option "--\\\\x1b\[2J"|"--\$esc" "\$good"
0|^1030 show Omino\(4\)$|--sound-ms 120 "\$good"
0|^100 hide Omino\(1\)$|"\$work/comments.script" --until 200
TABLE

# Options before the script give what they give after it, line for line.
count=$((count + 1))
if ! $emulator "$replay" --sound-ms 120 "$good" | cmp -s - "$scripts/start_and_quit.expected"; then
    echo "FAIL: --sound-ms 120 before the script does not give start_and_quit.expected"
    failed=$((failed + 1))
fi
echo "$((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
