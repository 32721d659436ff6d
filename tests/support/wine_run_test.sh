#!/bin/sh
# wine-run.sh as its callers use it: the program's status comes back, the
# Wine server's folder goes from $TMPDIR, and the wait for what the program
# left running ends within MORVAINE_WINE_END_SECONDS, ending it. Wine's own
# cmd.exe and ping.exe stand for a program and a child that outlives it.
# The template is $MORVAINE_WINE_TEMPLATE, as for every Wine test.
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp"
# A $TMPDIR of the test's own, where nothing of a run may stay but the
# folder Wine shares between runs (wine-XXXXXX, named in the template).
TMPDIR=$work/tmp
MORVAINE_WINE_END_SECONDS=8
export TMPDIR MORVAINE_WINE_END_SECONDS
unset DISPLAY

failed=0
count=0
# name | wine-run.sh's options and the program | status | stderr holds
# (grep -F; "" for nothing) | at most seconds
while IFS='|' read -r name args want message most; do
    [ -n "$name" ] || continue
    count=$((count + 1))
    prefix=$work/prefix-$count
    eval "set -- $args"
    start=$(date +%s)
    "$here/wine-run.sh" "$@" >/dev/null 2>"$work/err"
    status=$?
    took=$(($(date +%s) - start))
    problem=""
    [ "$status" -eq "$want" ] || problem="status $status (want $want)"
    if [ -n "$message" ]; then
        grep -qF -- "$message" "$work/err" || problem="$problem; no '$message' on stderr"
    elif grep -q 'wine-run.sh:' "$work/err"; then
        problem="$problem; it said: $(cat "$work/err")"
    fi
    [ "$took" -le "$most" ] || problem="$problem; it took $took s (at most $most)"
    for pid in $(pgrep -f 'ping\.exe'); do
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$prefix" &&
            problem="$problem; ping.exe still runs in the prefix" && kill "$pid"
    done
    left=$(find "$TMPDIR" -mindepth 1 ! -name 'wine-*' -o -path '*/wine-*/*' | tr '\n' ' ')
    [ -z "$left" ] || problem="$problem; left in \$TMPDIR: $left"
    rm -rf "$TMPDIR"/wine-*/*
    if [ -n "$problem" ]; then
        echo "FAIL: $name: ${problem#; }"
        failed=$((failed + 1))
    fi
done <<'TABLE'
the status of a throwaway prefix's run|cmd.exe /c exit 3|3||30
the status of a kept prefix's run|--prefix "$prefix" cmd.exe /c exit 5|5||30
a child that outlives the program is ended with it|--prefix "$prefix" cmd.exe /c start /b ping.exe -n 60 127.0.0.1|0||30
--wait: a child that ends in time|--prefix "$prefix" --wait cmd.exe /c start /b ping.exe -n 2 127.0.0.1|0||30
--wait: a child that does not is ended, and said so|--prefix "$prefix" --wait cmd.exe /c start /b ping.exe -n 60 127.0.0.1|124|the prefix's processes had not ended 8 s after the program; ending them|30
TABLE
echo "$((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
