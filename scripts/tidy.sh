#!/bin/sh
# Runs clang-tidy (configuration in .clang-tidy) over the game's own C++
# sources, with the compile commands of the given build folder, the
# browser game's with those of the web build (build-web unless told), and
# the libretro core's with those of its build (build-libretro unless told).
#
#   scripts/tidy.sh [BUILD [WEB_BUILD [LIBRETRO_BUILD]]]
set -eu
build=${1:-build-ci}
web=${2:-build-web}
libretro=${3:-build-libretro}
cd "$(dirname "$0")/.."
# The browser game is checked every time: a missing build fails, not skips.
[ -f "$web/compile_commands.json" ] || {
    echo "tidy: no $web/compile_commands.json to check the browser game's sources with: run make web first" >&2
    exit 2
}
[ -f "$libretro/compile_commands.json" ] || {
    echo "tidy: no $libretro/compile_commands.json to check the libretro core's sources with: run make libretro first" >&2
    exit 2
}
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json" >&2; exit 2; }
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
git ls-files -- '*.cpp' ':!host/web' ':!host/win32' ':!*_win32.cpp' ':!tests/windows' \
    ':!host/libretro' ':!tests/libretro' ':!tests/fuzz/state' ':!bench/libretro' | xargs -P "$(nproc)" -n 4 "$tidy" -p "$build" --quiet >"$build/tidy.log" 2>&1 || {
    grep -E "(warning|error):" "$build/tidy.log" | sort -u >&2
    echo "tidy: clang-tidy found the problems above (whole output in $build/tidy.log)" >&2
    exit 1
}
# The libretro core, its tests and benchmark, which only its own build
# compiles.
git ls-files -- 'host/libretro/*.cpp' 'tests/libretro/*.cpp' 'tests/fuzz/state/*.cpp' 'bench/libretro/*.cpp' |
    xargs -P "$(nproc)" -n 4 "$tidy" -p "$libretro" --quiet >"$libretro/tidy.log" 2>&1 || {
    grep -E "(warning|error):" "$libretro/tidy.log" | sort -u >&2
    echo "tidy: clang-tidy found the problems above (whole output in $libretro/tidy.log)" >&2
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
# The Windows game's own sources, with mingw-w64's headers, once make
# windows has built them (build-windows).
if [ -f build-windows/compile_commands.json ]; then
    set -- --extra-arg=--target=x86_64-w64-mingw32
    for dir in $(echo | x86_64-w64-mingw32-g++-posix -E -x c++ - -v 2>&1 |
        sed -n '/#include <...> search starts here/,/End of search/{s/^ //p}' | grep -e '/c++' -e 'mingw32/include$'); do
        set -- "$@" "--extra-arg=-isystem$dir"
    done
    git ls-files -- 'host/win32/*.cpp' '*_win32.cpp' 'tests/windows/*.cpp' | xargs -P "$(nproc)" -n 4 "$tidy" -p build-windows "$@" --quiet \
        --header-filter='/(host/win32|tests/windows)/' >build-windows/tidy.log 2>&1 || {
        grep -E "(warning|error):" build-windows/tidy.log | sort -u >&2
        echo "tidy: clang-tidy found the problems above (whole output in build-windows/tidy.log)" >&2
        exit 1
    }
fi
echo "tidy: clean"
