#!/bin/sh
# Installs the Debian packages the game's build, tests and benchmark need,
# those that are missing only; uses sudo when not run as root. Then the npm
# packages of the browser tests and the JavaScript lint (tests/web), when
# their lock file is newer than what is installed.
set -eu
cd "$(dirname "$0")/.."

packages="
  build-essential cmake pkg-config
  libsdl2-dev
  libcairo2-dev libgif-dev libjpeg62-turbo-dev libpng-dev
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
# Node.js and npm may come from elsewhere than Debian; Debian's only when missing.
command -v node >/dev/null 2>&1 || packages="$packages nodejs"
command -v npm >/dev/null 2>&1 || packages="$packages npm"

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

# The Windows game and the browser game cross-build giflib and libjpeg-turbo
# from their Debian source packages (scripts/build-deps.sh): a deb-src entry in a
# sources file of the game's own; no other is touched.
sources=/etc/apt/sources.list.d/morvaine-src.sources
update=no
if [ ! -f $sources ]; then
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

# puppeteer-core, eslint and prettier, at the versions of the lock file;
# puppeteer-core downloads no browser.
web=tests/web
if [ ! -f $web/node_modules/.package-lock.json ] || [ $web/package-lock.json -nt $web/node_modules/.package-lock.json ]; then
  echo "Installing the browser tests' and the lint's npm packages"
  (cd $web && npm ci --no-audit --no-fund --loglevel=error)
fi
