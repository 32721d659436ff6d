#!/bin/sh
# The core's Debian package: built as `make package` builds it, found clean
# by lintian and appstreamcli, holding the core and its .info where Debian's
# RetroArch looks and depending on a frontend; the packaged core, unpacked,
# loads in the tests' frontend and plays a replay.
#
#   package_test.sh SOURCE_DIR WORK_DIR FRONTEND_TESTS
set -eu
source_dir=$1
work=$2
frontend=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$work"
deb=$(sh "$source_dir/packaging/libretro/build-deb.sh" "$work/build") || fail "the package was not built"
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
case $deb in */libretro-morvaine_*_"$arch".deb) ;; *) fail "the package is $deb" ;; esac
lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 || { cat "$work/lintian.txt" >&2; fail "lintian"; }
dpkg-deb -x "$deb" "$work/root"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/"*.xml >"$work/appstream.txt" 2>&1 ||
    { cat "$work/appstream.txt" >&2; fail "appstreamcli"; }
for f in "usr/lib/$multiarch/libretro/morvaine_libretro.so" usr/share/libretro/info/morvaine_libretro.info \
    usr/share/doc/libretro-morvaine/copyright usr/share/doc/libretro-morvaine/changelog.gz; do
    [ -f "$work/root/$f" ] || fail "no /$f in the package"
done
depends=$(dpkg-deb -f "$deb" Depends)
case $depends in *"retroarch | libretro-frontend"*) ;; *) fail "Depends: $depends" ;; esac
case $depends in *libgif7*) ;; *) fail "Depends lacks the libraries the core links: $depends" ;; esac
grep -q '^savestate_features = "deterministic"$' "$work/root/usr/share/libretro/info/morvaine_libretro.info" ||
    fail "the .info does not declare deterministic save states"
MORVAINE_LIBRETRO_CORE="$work/root/usr/lib/$multiarch/libretro/morvaine_libretro.so" "$frontend" \
    --gtest_filter='Scripts/Replays.*/delivery_cycle_pad:Core.NamesItsButtonsAndTakesTheKeyboard' >"$work/frontend.txt" 2>&1 ||
    { cat "$work/frontend.txt" >&2; fail "the packaged core"; }
echo "PASS: $deb"
