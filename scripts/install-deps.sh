#!/bin/sh
# Installs the Debian packages the game's build, tests and benchmark need,
# those that are missing only; uses sudo when not run as root.
set -eu

packages="
  build-essential cmake pkg-config
  libsdl2-dev
  libcairo2-dev libgif-dev libjpeg62-turbo-dev libpng-dev
  libgtest-dev libbenchmark-dev
  xvfb xdotool x11-utils imagemagick libxtst-dev
  lintian desktop-file-utils appstream man-db
  time
  clang-format clang-tidy
  clang libclang-rt-dev valgrind
"

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
