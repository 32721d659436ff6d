#!/bin/sh
# Installs the Debian packages that are missing, those only; uses sudo when
# not run as root.
#
#   install-deps.sh game      what building and playing the game needs (make play)
#   install-deps.sh [test]    that and everything the tests, the other builds
#                             and the benchmark use (make deps, make test),
#                             then the npm packages of the browser tests and
#                             the JavaScript lint (tests/web), when their lock
#                             file is newer than what is installed
#   install-deps.sh arm64     the arm64 build's (make deps-arm64, make test):
#                             Debian's cross compilers, qemu-user to run what
#                             they build, and the :arm64 copies of the -dev
#                             packages the game and its tests link, with the
#                             arm64 architecture added to dpkg first
#   install-deps.sh --list GROUP
#                             prints the group's packages, one a line, and
#                             installs nothing (the README's lists are checked
#                             against it)
set -eu
cd "$(dirname "$0")/.."

# The game: a compiler, CMake and pkg-config, SDL2 for the window, keys and
# sound, giflib and libjpeg-turbo for the pictures compiled into it.
game_packages="
  build-essential cmake pkg-config
  libsdl2-dev libgif-dev libjpeg62-turbo-dev
"
# Everything else, for the game's developers.
test_packages="
  libcairo2-dev libpng-dev
  libgtest-dev libbenchmark-dev
  xvfb xdotool x11-utils imagemagick libxtst-dev
  fuse3 python3-fuse libglib2.0-bin
  lintian desktop-file-utils appstream man-db
  time
  clang-format clang-tidy
  clang libclang-rt-dev valgrind
  emscripten chromium firefox-esr webkit2gtk-driver wpewebkit-driver cog
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 nsis dpkg-dev zip unzip googletest
  pulseaudio
  retroarch retroarch-dev
"
# Installing :arm64 libraries brings the amd64 copies of the libraries both
# have (libc6, zlib1g, ...) to the same version, as multiarch requires.
# libglib2.0-0:arm64 says "glib-compile-schemas: Exec format error" as it
# is set up: harmless, its schemas are the amd64 copy's.
arm64_packages="
  crossbuild-essential-arm64 qemu-user
  pkgconf:arm64
  libsdl2-dev:arm64 libgif-dev:arm64 libjpeg62-turbo-dev:arm64
  libcairo2-dev:arm64 libpng-dev:arm64
  libgtest-dev:arm64 libx11-dev:arm64 libxtst-dev:arm64
"

list=no
if [ "${1:-}" = --list ]; then
  list=yes
  shift
fi
group=${1:-test}
case $group in
  game) packages=$game_packages ;;
  test) packages="$game_packages $test_packages" ;;
  arm64) packages=$arm64_packages ;;
  *)
    echo "usage: $0 [--list] [game|test|arm64]" >&2
    exit 2
    ;;
esac
if [ $list = yes ]; then
  for p in $packages; do echo "$p"; done
  exit 0
fi

# Node.js and npm may come from elsewhere than Debian; Debian's only when missing.
if [ "$group" = test ]; then
  command -v node >/dev/null 2>&1 || packages="$packages nodejs"
  command -v npm >/dev/null 2>&1 || packages="$packages npm"
fi

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

# The Windows game and the browser game cross-build giflib and libjpeg-turbo
# from their Debian source packages (scripts/build-deps.sh): a deb-src entry in a
# sources file of the game's own; no other is touched.
sources=/etc/apt/sources.list.d/morvaine-src.sources
update=no
if [ "$group" = test ] && [ ! -f $sources ]; then
  echo "Adding $sources (Debian's source packages)"
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  $sudo tee $sources >/dev/null <<EOF
# Added by Morvaine's scripts/install-deps.sh: the source packages of giflib
# and libjpeg-turbo, cross-built for the Windows game and the browser game.
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  update=yes
fi

if [ "$group" = arm64 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "Adding the arm64 architecture to dpkg"
  $sudo dpkg --add-architecture arm64
  update=yes
fi

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ] || [ $update = yes ]; then
  $sudo apt-get update -qq
fi
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi

[ "$group" = test ] || exit 0
# puppeteer-core, eslint and prettier, at the versions of the lock file;
# puppeteer-core downloads no browser.
web=tests/web
if [ ! -f $web/node_modules/.package-lock.json ] || [ $web/package-lock.json -nt $web/node_modules/.package-lock.json ]; then
  echo "Installing the browser tests' and the lint's npm packages"
  (cd $web && npm ci --no-audit --no-fund --loglevel=error)
fi
