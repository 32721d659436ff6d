#!/bin/sh
# Installs what the arm64 build (make arm64, and its tests in make test)
# needs beside the machine's own packages, those that are missing only;
# uses sudo when not run as root: Debian's cross compilers, qemu-user to run
# what they build, and the :arm64 copies of the -dev packages the game and
# its tests link, with the arm64 architecture added to dpkg first.
#
# Installing :arm64 libraries brings the amd64 copies of the libraries both
# have (libc6, zlib1g, ...) to the same version, as multiarch requires.
# libglib2.0-0:arm64 says "glib-compile-schemas: Exec format error" as it
# is set up: harmless, its schemas are the amd64 copy's.
set -eu

packages="
  crossbuild-essential-arm64 qemu-user
  pkgconf:arm64
  libsdl2-dev:arm64 libgif-dev:arm64 libjpeg62-turbo-dev:arm64
  libcairo2-dev:arm64 libpng-dev:arm64
  libgtest-dev:arm64 libx11-dev:arm64 libxtst-dev:arm64
"

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

update=no
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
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
