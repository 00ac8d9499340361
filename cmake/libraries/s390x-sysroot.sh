#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# s390x-sysroot.sh DIR: Debian's s390x packages of the libraries that
# tileview and neorom link, unpacked into DIR/root for the s390x build.
# Unpacked, not installed: libgcrypt20-dev and libgpg-error-dev are not
# Multi-Arch: same, so their s390x packages cannot sit beside the native ones,
# and the Multi-Arch: same ones may only be installed at exactly the version
# of the native package, which a security update of the host breaks. Needs
# the s390x architecture known to dpkg (dpkg --add-architecture s390x, then
# apt-get update). Done once: DIR/root stays until the package list changes.
set -euo pipefail
dir=$1
packages="libpng-dev libpng16-16 zlib1g-dev zlib1g libexpat1-dev libexpat1 libzip-dev libzip4
  libbz2-1.0 libssl3 libgcrypt20-dev libgcrypt20 libgpg-error-dev libgpg-error0"
# shellcheck disable=SC2086  # one word a package
want=$(printf '%s:s390x\n' $packages)
if [ -f "$dir/packages" ] && [ "$(cat "$dir/packages")" = "$want" ] && [ -d "$dir/root" ]; then
  exit 0
fi
if ! dpkg --print-foreign-architectures | grep -qx s390x; then
  echo "s390x-sysroot.sh: dpkg does not know s390x: dpkg --add-architecture s390x && apt-get update" >&2
  exit 1
fi
rm -rf "$dir"
mkdir -p "$dir/debs" "$dir/root"
cd "$dir/debs"
# shellcheck disable=SC2086
apt-get download -q $want
for deb in ./*.deb; do
  dpkg-deb -x "$deb" "$dir/root"
done
# Links such as libz.so -> /lib/s390x-linux-gnu/libz.so.1 are meant for an
# installed system: point them into the root instead.
find "$dir/root" -type l | while IFS= read -r link; do
  target=$(readlink "$link")
  case $target in
    /*) ln -sfn "$dir/root$target" "$link" ;;
  esac
done
printf '%s\n' "$want" >"$dir/packages"
