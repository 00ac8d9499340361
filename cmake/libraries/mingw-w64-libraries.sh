#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# mingw-w64-libraries.sh DIR CMAKE TOOLCHAIN: libpng, expat and libzip for
# the Windows build, from Debian's own source packages (Debian ships no MinGW
# build of them), made as static libraries with the MinGW-w64 toolchain and
# installed into DIR/prefix. zlib and libgcrypt come from Debian's
# -mingw-w64-dev packages. The sources come through deb-src entries of this
# script's own (DIR/apt), made from the host's Debian entries, so the host's
# apt setup is left as it is. Done once: DIR/prefix stays until the list of
# source packages changes. Only the libraries are built: no tools, tests,
# examples or documentation of theirs.
set -euo pipefail
dir=$1
cmake=$2
toolchain=$3
sources="libpng1.6 expat libzip"
# What the finished DIR holds; a change of it makes the next run start over.
made="$sources, static, with their copyright files"
if [ -f "$dir/made" ] && [ "$(cat "$dir/made")" = "$made" ] && [ -d "$dir/prefix" ]; then
  exit 0
fi
rm -rf "$dir"
mkdir -p "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial" "$dir/apt/sources.list.d" "$dir/src"

# The host's Debian entries (those signed by Debian's archive key) as deb-src.
: >"$dir/apt/sources.list"
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  awk -v RS= -v ORS='\n\n' '/Signed-By:[^\n]*debian-archive-keyring/ && /Types:[^\n]*deb/ {
      gsub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file" \
    >"$dir/apt/sources.list.d/${file##*/}"
done
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] || continue
  sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' "$file" >>"$dir/apt/sources.list"
done
apt=(apt-get -q -o "Dir::Etc::SourceList=$dir/apt/sources.list"
  -o "Dir::Etc::SourceParts=$dir/apt/sources.list.d" -o "Dir::State::Lists=$dir/apt/lists"
  -o "Dir::Cache=$dir/apt/cache" -o "APT::Sandbox::User=root")
"${apt[@]}" update
cd "$dir/src"
# The newest source first; where a mirror lacks it (a partial mirror of the
# security suite), the release's own.
. /etc/os-release
for name in $sources; do
  "${apt[@]}" source "$name" || "${apt[@]}" source "$name/$VERSION_CODENAME"
done

# build NAME SUBDIR CMAKE_OPTIONS...: the unpacked source of NAME (its CMake
# project in SUBDIR), configured with the Windows toolchain, built with two
# jobs and installed into DIR/prefix.
build() {
  local name=$1 subdir=$2 source
  shift 2
  source=$(find "$dir/src" -mindepth 1 -maxdepth 1 -type d -name "$name-*" | head -n 1)
  [ -n "$source" ] || { echo "no unpacked source of $name in $dir/src" >&2; exit 1; }
  "$cmake" -S "$source/$subdir" -B "$dir/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$dir/prefix" \
    -DCMAKE_PREFIX_PATH="$dir/prefix" -DBUILD_SHARED_LIBS=OFF "$@"
  "$cmake" --build "$dir/build/$name" -j 2
  "$cmake" --install "$dir/build/$name"
}
build libpng1.6 . -DZLIB_USE_STATIC_LIBS=ON -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_EXECUTABLES=ON
# Debian builds expat with autotools, which defines XML_DTD as 1, and its
# patches test XML_DTD == 1: the CMake build's header must say 1 as well.
sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$dir"/src/expat-*/expat/expat_config.h.cmake
build expat expat -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
  -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF
build libzip . -DZLIB_USE_STATIC_LIBS=ON -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
  -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
  -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF
# Their copyright files, for the .zip that carries them linked in.
mkdir -p "$dir/prefix/licences"
for name in $sources; do
  cp "$dir"/src/"$name"-*/debian/copyright "$dir/prefix/licences/$name.txt"
done
# Only the installed libraries are kept.
rm -rf "$dir/build" "$dir/apt/lists" "$dir/apt/cache"
printf '%s\n' "$made" >"$dir/made"
