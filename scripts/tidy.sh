#!/bin/sh
# Runs clang-tidy (configuration in .clang-tidy) over the game's own C++
# sources, with the compile commands of the given build folder, and the
# browser game's with those of the web build (build-web unless told).
#
#   scripts/tidy.sh [BUILD [WEB_BUILD]]
set -eu
build=${1:-build-ci}
web=${2:-build-web}
cd "$(dirname "$0")/.."
# The browser game is checked every time: a missing build fails, not skips.
[ -f "$web/compile_commands.json" ] || {
    echo "tidy: no $web/compile_commands.json to check the browser game's sources with: run make web first" >&2
    exit 2
}
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json" >&2; exit 2; }
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
git ls-files -- '*.cpp' ':!host/web' | xargs -P "$(nproc)" -n 4 "$tidy" -p "$build" --quiet >"$build/tidy.log" 2>&1 || {
    grep -E "(warning|error):" "$build/tidy.log" | sort -u >&2
    echo "tidy: clang-tidy found the problems above (whole output in $build/tidy.log)" >&2
    exit 1
}
# The browser game's own sources, with emscripten's flags, as make web has
# built them.
set --
for flag in $(NODE_PATH=/usr/share/nodejs em++ --cflags); do set -- "$@" "--extra-arg=$flag"; done
git ls-files -- 'host/web/*.cpp' | xargs "$tidy" -p "$web" "$@" --quiet --header-filter='/host/web/' \
    >"$web/tidy.log" 2>&1 || {
    grep -E "(warning|error):" "$web/tidy.log" | sort -u >&2
    echo "tidy: clang-tidy found the problems above (whole output in $web/tidy.log)" >&2
    exit 1
}
echo "tidy: clean"
