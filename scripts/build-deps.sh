#!/bin/sh
# Cross-builds Debian's giflib and libjpeg-turbo for a game that can't use
# the build machine's (the Windows game, with mingw-w64; the browser game,
# with emscripten), from their Debian source packages, into PREFIX (static
# libraries, headers and pkg-config files), so that the picture decoder is
# the same code on every platform. Does nothing when PREFIX already holds
# them. Needs the deb-src entry scripts/install-deps.sh adds.
#
#   build-deps.sh windows|web PREFIX [JOBS]
set -eu
[ $# -ge 2 ] || { echo "usage: $0 windows|web PREFIX [JOBS]" >&2; exit 2; }
target=$1
root=$(cd "$(dirname "$0")/.." && pwd)
case $target in
windows)
    cc=x86_64-w64-mingw32-gcc-posix
    ar=x86_64-w64-mingw32-ar
    toolchain=$root/cmake/mingw-w64.cmake
    jpeg_options= ;;
web)
    cc=emcc
    ar=emar
    toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
    # CMake finds a type's size in the program it links, which emscripten
    # makes a script and WebAssembly where the answer can't be read: these
    # are WebAssembly's 32-bit sizes.
    jpeg_options="-DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4" ;;
*)
    echo "$0: no such target: $target (windows or web)" >&2
    exit 2 ;;
esac
mkdir -p "$2"
prefix=$(cd "$2" && pwd)
jobs=${3:-4}
stamp=$prefix/.morvaine-deps
[ -f "$stamp" ] && exit 0

work=$prefix/src
rm -rf "$work"
mkdir -p "$work" "$prefix/lib/pkgconfig" "$prefix/include"
cd "$work"
echo "Fetching the Debian sources of giflib and libjpeg-turbo"
if ! apt-get source -qq giflib libjpeg-turbo >apt-source.log 2>&1; then
    cat apt-source.log >&2
    echo "$0: apt-get source failed; scripts/install-deps.sh adds the deb-src entry it needs" >&2
    exit 1
fi

# giflib's own makefile builds shared objects and tools too; the library is
# the files it names in SOURCES.
gif=$(ls -d giflib-*/)
gif=${gif%/}
sources=$(sed -n '/^SOURCES *=/,/[^\\]$/p' "$gif/Makefile" | sed 's/^SOURCES *=//; s/\\//g')
mkdir -p gif-objects
for source in $sources; do
    $cc -std=gnu99 -O2 -Wall -c "$gif/$source" -o "gif-objects/${source%.c}.o"
done
rm -f "$prefix/lib/libgif.a"
$ar rcs "$prefix/lib/libgif.a" gif-objects/*.o
cp "$gif/gif_lib.h" "$prefix/include/"
version=${gif#giflib-}
sed -e "s|^prefix=.*|prefix=$prefix|" -e 's|^libdir=.*|libdir=${prefix}/lib|' -e "s|@VERSION@|$version|" \
    "$gif/debian/pkgconfig/libgif7.pc.in" >"$prefix/lib/pkgconfig/libgif.pc"

# libjpeg-turbo, static, with the C code paths (its SIMD code needs nasm,
# has none for WebAssembly, and decodes to the same bytes).
jpeg=$(ls -d libjpeg-turbo-*/)
cmake -S "$jpeg" -B jpeg-build -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$work/jpeg-unused" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR= $jpeg_options >jpeg-configure.log 2>&1 || { cat jpeg-configure.log >&2; exit 1; }
cmake --build jpeg-build -j "$jobs" --target jpeg-static >jpeg-build.log 2>&1 || { cat jpeg-build.log >&2; exit 1; }
# The library and its headers are all the game needs; the install rule
# would want the tools too.
cp jpeg-build/libjpeg.a "$prefix/lib/"
cp "$jpeg/jpeglib.h" "$jpeg/jerror.h" "$jpeg/jmorecfg.h" jpeg-build/jconfig.h "$prefix/include/"
version=${jpeg#libjpeg-turbo-}
cat >"$prefix/lib/pkgconfig/libjpeg.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: libjpeg
Description: libjpeg-turbo's libjpeg API, static, for the $target game
Version: ${version%/}
Libs: -L\${libdir} -ljpeg
Cflags: -I\${includedir}
PC

echo "$target $gif ${jpeg%/}" >"$stamp"
echo "giflib and libjpeg-turbo built for the $target game in $prefix"
