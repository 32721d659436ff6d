#!/bin/sh
# packaging/libretro/build-deb.sh BUILDDIR [ARCH]
#
# Builds the libretro core alone for release in BUILDDIR, as a packager
# would, and makes its Debian package there, libretro-morvaine_VERSION_ARCH.deb:
# the core in /usr/lib/MULTIARCH/libretro/ and its .info in
# /usr/share/libretro/info/, where Debian's RetroArch looks; its library
# dependencies read off the core by dpkg-shlibdeps. ARCH is the build
# machine's unless given; for another one, MORVAINE_TOOLCHAIN names the CMake
# toolchain file that cross-builds for it, and the core is stripped by that
# architecture's binutils (MORVAINE_STRIP names another strip). JOBS, when
# set (make passes its own), is how many compilers run at once. Prints the
# package's path.
set -eu
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: packaging/libretro/build-deb.sh BUILDDIR [ARCH]" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(mkdir -p "$1" && cd "$1" && pwd)
arch=${2:-$(dpkg --print-architecture)}
multiarch=$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_HOST_ARCH="$arch"
toolchain=""
[ -z "${MORVAINE_TOOLCHAIN:-}" ] || toolchain="-DCMAKE_TOOLCHAIN_FILE=$MORVAINE_TOOLCHAIN"
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release $toolchain \
  -DMORVAINE_LIBRETRO=ON -DMORVAINE_LIBRETRO_TESTS=OFF -DMORVAINE_SDL_HOST=OFF \
  -DMORVAINE_TESTS=OFF -DMORVAINE_TOOLS=OFF -DMORVAINE_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  "-DCMAKE_SHARED_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" \
  "-DCMAKE_MODULE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" >"$build_dir/configure.log" 2>&1 || {
  cat "$build_dir/configure.log" >&2
  echo "build-deb: configuring failed; the log above is $build_dir/configure.log" >&2
  exit 1
}
cmake --build "$build_dir" --target morvaine_libretro -j "${JOBS:-$(nproc)}" >"$build_dir/build.log" 2>&1 || {
  tail -20 "$build_dir/build.log" >&2
  echo "build-deb: building failed; the whole log is $build_dir/build.log" >&2
  exit 1
}

version=$(sed -n 's/^display_version = "\(.*\)"$/\1/p' "$build_dir/morvaine_libretro.info")
package=libretro-morvaine
root="$build_dir/deb-root"
rm -rf "$root" "$build_dir/$package"_*.deb
lib="$root/usr/lib/$multiarch/libretro"
doc="$root/usr/share/doc/$package"
mkdir -p "$lib" "$root/usr/share/libretro/info" "$doc" "$root/usr/share/metainfo" "$root/DEBIAN"
# The build machine's strip reads only its own architecture's objects.
strip_tool="strip"
[ "$arch" = "$(dpkg --print-architecture)" ] || strip_tool=$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)-strip
strip_tool=${MORVAINE_STRIP:-$strip_tool}
"$strip_tool" --strip-unneeded --remove-section=.comment --remove-section=.note -o "$lib/morvaine_libretro.so" \
  "$build_dir/morvaine_libretro.so"
chmod 644 "$lib/morvaine_libretro.so"
install -m 644 "$build_dir/morvaine_libretro.info" "$root/usr/share/libretro/info/"
install -m 644 "$source_dir/packaging/copyright" "$doc/copyright"
gen="$build_dir/packaging-libretro"
mkdir -p "$gen"
# The release's date and the addresses are the game package's own.
settings=$(sed -n -e 's/^set(MORVAINE_RELEASE_DATE \(.*\))$/date=\1/p' \
  -e 's/^set(MORVAINE_RELEASE_DATE_RFC2822 "\(.*\)")$/rfc=\1/p' \
  -e 's/^set(MORVAINE_WEB_ADDRESS "\([^"]*\)".*/web=\1/p' \
  -e 's/^set(MORVAINE_CONTACT "\([^"]*\)".*/contact=\1/p' "$source_dir/packaging/CMakeLists.txt")
value() { echo "$settings" | sed -n "s/^$1=//p"; }
fill() {
  sed -e "s|@PROJECT_VERSION@|$version|g" -e "s|@MORVAINE_RELEASE_DATE@|$(value date)|g" \
    -e "s|@MORVAINE_RELEASE_DATE_RFC2822@|$(value rfc)|g" -e "s|@MORVAINE_WEB_ADDRESS@|$(value web)|g" \
    -e "s|@MORVAINE_CONTACT@|$(value contact)|g" "$1"
}
fill "$source_dir/packaging/libretro/changelog.in" | gzip -9 -n >"$doc/changelog.gz"
chmod 644 "$doc/changelog.gz"
fill "$source_dir/packaging/libretro/metainfo.xml.in" >"$root/usr/share/metainfo/org.morvaine.libretro_morvaine.metainfo.xml"
chmod 644 "$root/usr/share/metainfo/org.morvaine.libretro_morvaine.metainfo.xml"

# dpkg-shlibdeps reads a debian/control of the source; a minimal one will do.
mkdir -p "$gen/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" >"$gen/debian/control"
# It reads the architecture from DEB_HOST_ARCH.
shlibs=$(cd "$gen" && dpkg-shlibdeps -O "$lib/morvaine_libretro.so" 2>"$gen/shlibdeps.err" |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$shlibs" ] || { cat "$gen/shlibdeps.err" >&2; exit 1; }
size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
cat >"$root/DEBIAN/control" <<CONTROL
Package: $package
Version: $version
Architecture: $arch
Multi-Arch: same
Maintainer: The Morvaine developers <$(value contact)>
Installed-Size: $size
Depends: $shlibs, retroarch | libretro-frontend
Section: games
Priority: optional
Homepage: $(value web)
Description: Carry parcels over the turtles' backs (libretro core)
 A small game that looks and plays like a handheld LCD game: a porter
 carries parcels from the left bank to a receiver on the right bank,
 stepping over the backs of five turtles that raise their heads and dive
 now and then.
 .
 This package holds the game as a libretro core for RetroArch and other
 libretro frontends: it needs no content, Start plays Game A, Select
 Game B, and Left and Right move the porter; save states and rewind work.
CONTROL
(cd "$root" && find usr -type f -exec md5sum {} + | sort -k2) >"$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -type d -exec chmod 755 {} +
dpkg-deb --root-owner-group -Zxz --build "$root" "$build_dir/${package}_${version}_$arch.deb" >/dev/null
ls "$build_dir/${package}_${version}_$arch.deb"
