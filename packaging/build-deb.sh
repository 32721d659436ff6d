#!/bin/sh
# packaging/build-deb.sh BUILDDIR
#
# Builds the game alone for release in BUILDDIR, as a packager would, and
# makes its Debian package there with CPack: the program in /usr/games, its
# dependencies read off the libraries it links. Prints the package's path.
#
# For another architecture (make arm64), CMake's CMAKE_TOOLCHAIN_FILE and
# dpkg's DEB_HOST_ARCH in the environment name the cross toolchain and the
# architecture whose build flags and package it is. JOBS, when set (make
# passes its own), is how many compilers run at once.
set -eu
[ $# -eq 1 ] || { echo "usage: packaging/build-deb.sh BUILDDIR" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$1
mkdir -p "$build_dir"
# Debian's own hardening flags, as a Debian package is built with.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
  -DMORVAINE_TESTS=OFF -DMORVAINE_TOOLS=OFF -DMORVAINE_BENCH=OFF \
  -DCMAKE_INSTALL_BINDIR=games \
  "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" >"$build_dir/configure.log" 2>&1 || {
  cat "$build_dir/configure.log" >&2
  echo "build-deb: configuring failed; the log above is $build_dir/configure.log" >&2
  exit 1
}
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" >"$build_dir/build.log" 2>&1 || {
  tail -20 "$build_dir/build.log" >&2
  echo "build-deb: building failed; the whole log is $build_dir/build.log" >&2
  exit 1
}
rm -f "$build_dir"/morvaine_*.deb
(cd "$build_dir" && cpack -G DEB >cpack.log 2>&1) || { cat "$build_dir/cpack.log" >&2; exit 1; }
ls "$build_dir"/morvaine_*.deb
