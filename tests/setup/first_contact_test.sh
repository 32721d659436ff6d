#!/bin/sh
# make play on a machine where nothing is installed: it asks apt for the
# game's packages and nothing else, runs no npm and adds no source entry,
# builds the game alone and starts it. Stand-ins first on PATH play apt-get,
# dpkg-query (nothing installed), sudo, npm and cmake, and a stand-in game
# waits where the build puts it; the Makefile and the install script are the
# real ones, copied into a throwaway tree.
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
bin=$work/bin
log=$work/log
mkdir -p "$tree/scripts" "$tree/build-release" "$bin"
cp "$src/Makefile" "$tree/"
cp "$src/scripts/install-deps.sh" "$tree/scripts/"
: >"$log"

stand_in() {
    printf '#!/bin/sh\n%s\n' "$2" >"$bin/$1"
    chmod +x "$bin/$1"
}
stand_in apt-get "echo \"apt-get \$*\" >>'$log'"
stand_in dpkg-query "exit 1"
stand_in sudo "exec \"\$@\""
stand_in npm "echo \"npm \$*\" >>'$log'"
stand_in cmake "echo \"cmake \$*\" >>'$log'"
stand_in morvaine "echo played >>'$log'"
mv "$bin/morvaine" "$tree/build-release/morvaine"

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

if ! PATH="$bin:$PATH" make -C "$tree" play >"$work/out" 2>&1; then
    fail "make play failed:"
    cat "$work/out"
fi
asked=$(sed -n 's/^apt-get install -y -qq --no-install-recommends //p' "$log" | tr ' ' '\n' | grep . | sort)
game=$(sh "$src/scripts/install-deps.sh" --list game | sort)
[ "$asked" = "$game" ] || fail "apt was asked for: $(echo $asked); the game needs: $(echo $game)"
for p in build-essential cmake pkg-config libsdl2-dev libgif-dev libjpeg62-turbo-dev; do
    echo "$game" | grep -qx "$p" || fail "the game's list lacks $p"
done
for p in chromium wine64 emscripten libgtest-dev libcairo2-dev nodejs npm; do
    echo "$asked" | grep -qx "$p" && fail "make play asked for $p"
done
grep -q '^npm ' "$log" && fail "make play ran npm: $(grep '^npm ' "$log")"
grep -q '^cmake --build --preset release .*--target morvaine' "$log" || fail "make play built no game alone: $(grep cmake "$log")"
grep -q '^played$' "$log" || fail "make play did not start the game"

# Everything the game needs is also in what make test installs.
all=$(sh "$src/scripts/install-deps.sh" --list test)
for p in $game; do echo "$all" | grep -qx "$p" || fail "make test would not install $p"; done

[ $failed -eq 0 ] && echo "make play asks for $(echo "$game" | wc -l) packages, the game's only, and plays"
exit $failed
