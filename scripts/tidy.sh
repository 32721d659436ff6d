#!/bin/sh
# Runs clang-tidy (configuration in .clang-tidy) over the game's own C++
# sources, with the compile commands of the given build folder.
set -eu
build=${1:-build-ci}
cd "$(dirname "$0")/.."
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json" >&2; exit 2; }
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
git ls-files -- '*.cpp' ':!host/web' | xargs -P "$(nproc)" -n 4 "$tidy" -p "$build" --quiet >"$build/tidy.log" 2>&1 || {
    grep -E "(warning|error):" "$build/tidy.log" | sort -u >&2
    echo "tidy: clang-tidy found the problems above (whole output in $build/tidy.log)" >&2
    exit 1
}
# The browser game's own sources, with emscripten's flags, once make web has
# built them (build-web).
if [ -f build-web/compile_commands.json ]; then
    set --
    for flag in $(NODE_PATH=/usr/share/nodejs em++ --cflags); do set -- "$@" "--extra-arg=$flag"; done
    git ls-files -- 'host/web/*.cpp' | xargs "$tidy" -p build-web "$@" --quiet --header-filter='/host/web/' \
        >build-web/tidy.log 2>&1 || {
        grep -E "(warning|error):" build-web/tidy.log | sort -u >&2
        echo "tidy: clang-tidy found the problems above (whole output in build-web/tidy.log)" >&2
        exit 1
    }
fi
echo "tidy: clean"
