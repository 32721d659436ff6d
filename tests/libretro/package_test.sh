#!/bin/sh
# The core's Debian package: built as `make package` builds it, found clean
# by lintian and appstreamcli, holding the core and its .info where Debian's
# RetroArch looks and depending on a frontend; the core in it a shared
# object of the frontend's own machine exporting only the libretro entry
# points; the packaged core, unpacked, loads in the tests' frontend and
# plays a replay.
#
# A cross build (make arm64) gives its architecture, toolchain file and
# emulator: its package is built as make arm64 builds it, beside the build
# machine's, and holds the same files (in its own multiarch folder) and
# depends on the same packages, met by the ones installed for its
# architecture; its frontend runs under the emulator.
#
#   package_test.sh SOURCE_DIR WORK_DIR FRONTEND_TESTS [ARCH TOOLCHAIN EMULATOR]
set -eu
source_dir=$1
work=$2
frontend=$3
arch=${4:-$(dpkg --print-architecture)}
emulator=${6:-}
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$work"
build_deb="$source_dir/packaging/libretro/build-deb.sh"
if [ $# -ge 5 ]; then
    deb=$(MORVAINE_TOOLCHAIN=$5 sh "$build_deb" "$work/build" "$arch") || fail "the $arch package was not built"
    machine_deb=$(sh "$build_deb" "$work/build-machine") || fail "the build machine's package was not built"
else
    deb=$(sh "$build_deb" "$work/build") || fail "the package was not built"
fi
multiarch=$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
case $deb in */libretro-morvaine_*_"$arch".deb) ;; *) fail "the package is $deb" ;; esac
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "Architecture: $(dpkg-deb -f "$deb" Architecture)"
lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 || { cat "$work/lintian.txt" >&2; fail "lintian"; }
dpkg-deb -x "$deb" "$work/root"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/"*.xml >"$work/appstream.txt" 2>&1 ||
    { cat "$work/appstream.txt" >&2; fail "appstreamcli"; }
core="$work/root/usr/lib/$multiarch/libretro/morvaine_libretro.so"
for f in "usr/lib/$multiarch/libretro/morvaine_libretro.so" usr/share/libretro/info/morvaine_libretro.info \
    usr/share/doc/libretro-morvaine/copyright usr/share/doc/libretro-morvaine/changelog.gz; do
    [ -f "$work/root/$f" ] || fail "no /$f in the package"
done
depends=$(dpkg-deb -f "$deb" Depends)
case $depends in *"retroarch | libretro-frontend"*) ;; *) fail "Depends: $depends" ;; esac
case $depends in *libgif7*) ;; *) fail "Depends lacks the libraries the core links: $depends" ;; esac
grep -q '^savestate_features = "deterministic"$' "$work/root/usr/share/libretro/info/morvaine_libretro.info" ||
    fail "the .info does not declare deterministic save states"

# The core is a shared object for the machine the frontend was built for,
# and a frontend finds in it the libretro entry points and nothing else.
elf_machine() { readelf -h "$1" | sed -n 's/^ *Machine: *//p'; }
readelf -h "$core" | grep -q '^ *Type: *DYN ' || fail "the core is not a shared object: $(readelf -h "$core")"
[ "$(elf_machine "$core")" = "$(elf_machine "$frontend")" ] ||
    fail "the core is for $(elf_machine "$core"), the frontend for $(elf_machine "$frontend")"
exports=$(readelf --dyn-syms -W "$core" | awk '$7 != "UND" && ($5 == "GLOBAL" || $5 == "WEAK") { print $8 }')
echo "$exports" | grep -qx retro_run || fail "the core exports no retro_run: $exports"
others=$(echo "$exports" | grep -v '^retro_' || true)
[ -z "$others" ] || fail "the core exports more than retro_*: $others"

if [ -n "${machine_deb:-}" ]; then
    # The same files, the build machine's multiarch folder swapped for this one's.
    machine_multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    entries() { dpkg-deb --contents "$1" | awk '{ print $1, $2, $6 }'; }
    entries "$machine_deb" | sed "s|/usr/lib/$machine_multiarch/|/usr/lib/$multiarch/|" >"$work/machine-files.txt"
    entries "$deb" >"$work/files.txt"
    diff -u "$work/machine-files.txt" "$work/files.txt" >"$work/files.diff" ||
        { cat "$work/files.diff" >&2; fail "the $arch package's files are not the build machine's"; }
    # The same packages depended on, in the same order; the versions are
    # this architecture's own (glibc on arm64 begins at 2.17), each met by
    # the package installed here for it.
    names() { echo "$1" | sed 's/[,|]/\n/g' | sed 's/^ *//; s/ .*//'; }
    machine_depends=$(dpkg-deb -f "$machine_deb" Depends)
    [ "$(names "$depends")" = "$(names "$machine_depends")" ] ||
        fail "Depends: $depends; the build machine's package: $machine_depends"
    echo "$depends" | tr ',' '\n' | sed -n 's/^ *\([^ ]*\) (\([<>=]*\) \([^)]*\))$/\1 \2 \3/p' >"$work/versioned.txt"
    while read -r name op version; do
        installed=$(dpkg-query -W -f '${Version}' "$name:$arch" 2>/dev/null) || fail "$name:$arch is not installed"
        dpkg --compare-versions "$installed" "$op" "$version" || fail "$name:$arch $installed does not meet $op $version"
    done <"$work/versioned.txt"
    [ -s "$work/versioned.txt" ] || fail "no versioned dependency in: $depends"
fi

# shellcheck disable=SC2086 # the emulator is a line of words, empty natively
MORVAINE_LIBRETRO_CORE="$core" $emulator "$frontend" \
    --gtest_filter='Scripts/Replays.*/delivery_cycle_pad:Core.NamesItsButtonsAndTakesTheKeyboard' >"$work/frontend.txt" 2>&1 ||
    { cat "$work/frontend.txt" >&2; fail "the packaged core"; }
grep -q '^\[  PASSED  \] 2 tests' "$work/frontend.txt" || { cat "$work/frontend.txt" >&2; fail "the frontend ran no replay"; }
echo "PASS: $deb"
