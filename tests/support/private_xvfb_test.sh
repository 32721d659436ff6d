#!/bin/sh
# start_private_xvfb gives up with a message, in bounded time, when Xvfb
# exits at once or never comes up: a fake Xvfb first on PATH does each.
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/dies" "$work/hangs"
printf '#!/bin/sh\necho "Fatal server error: no screens found" >&2\nexit 1\n' >"$work/dies/Xvfb"
printf '#!/bin/sh\nexec sleep 60\n' >"$work/hangs/Xvfb"
chmod +x "$work/dies/Xvfb" "$work/hangs/Xvfb"

failed=0
# check FAKE TEXT...: with the fake Xvfb, start_private_xvfb must fail within
# 5 s and its message hold every TEXT.
check() {
    fake=$1
    shift
    out=$(
        PATH="$work/$fake:$PATH"
        XVFB_WAIT_SECONDS=1
        export XVFB_WAIT_SECONDS
        . "$here/private_xvfb.sh"
        start=$(date +%s)
        if start_private_xvfb "$work" 2>"$work/err"; then echo "MARK: it came up"; fi
        [ $(($(date +%s) - start)) -le 5 ] || echo "MARK: it took more than 5 s"
        kill "$xvfb" 2>/dev/null
        cat "$work/err"
    )
    for text in "$@" "!MARK:"; do
        case $text in
        !*) printf '%s\n' "$out" | grep -Fq -- "${text#!}" && bad=1 || bad=0 ;;
        *) printf '%s\n' "$out" | grep -Fq -- "$text" && bad=0 || bad=1 ;;
        esac
        if [ "$bad" -eq 1 ]; then
            echo "FAIL: an Xvfb that $fake: wanted ${text} in:"
            printf '%s\n' "$out"
            failed=$((failed + 1))
            return
        fi
    done
}
check dies "private Xvfb: it exited before it came up; it said:" "Fatal server error: no screens found"
check hangs "private Xvfb: not up after 1 s"
echo "$((2 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
