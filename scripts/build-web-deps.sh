#!/usr/bin/env bash
# Builds the C libraries the core needs (zlib, libpng, OpenSSL's libcrypto) with emcc from
# Debian's own sources into build-web/deps/, once: a finished library is left alone, so a second
# build costs nothing. The header-only libraries (nlohmann json, {fmt}, fast_float, xxHash) are taken from Debian's
# -dev packages as they are.
set -euo pipefail

mkdir -p "$1/src" "$1/include"
deps="$(cd "$1" && pwd)"
prefix="$deps"
jobs="${WEB_JOBS:-4}"

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# `apt-get source` needs a deb-src line beside the deb one; added once, in a file of our own.
ensure_source_lines() {
  apt-get source --print-uris zlib >/dev/null 2>&1 && return 0
  $sudo tee /etc/apt/sources.list.d/pebblestorm-sources.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  $sudo apt-get update -qq
}

# Unpacks a Debian source package (its patches applied) and prints its folder.
unpacked_source() {
  local package="$1"
  local folder
  folder="$(find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | head -n 1)"
  if [ -z "$folder" ]; then
    ensure_source_lines
    (cd "$deps/src" && apt-get source -qq "$package" >/dev/null 2>&1)
    folder="$(find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | head -n 1)"
  fi
  [ -n "$folder" ] || { echo "error: could not unpack the Debian source of $package" >&2; exit 1; }
  echo "$folder"
}

if [ ! -f "$prefix/lib/libz.a" ]; then
  echo "Building zlib for the web"
  src="$(unpacked_source zlib)"
  (cd "$src" && emconfigure ./configure --static --prefix="$prefix" >/dev/null &&
    emmake make -j"$jobs" libz.a >/dev/null && emmake make install >/dev/null)
fi

if [ ! -f "$prefix/lib/libpng16.a" ]; then
  echo "Building libpng for the web"
  src="$(unpacked_source libpng1.6)"
  build="$deps/build-libpng"
  rm -rf "$build" && mkdir -p "$build"
  (cd "$build" && emcmake cmake "$src" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF -DSKIP_INSTALL_PROGRAMS=ON \
    -DSKIP_INSTALL_FILES=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF >/dev/null &&
    emmake make -j"$jobs" png_static >/dev/null && cmake --install . >/dev/null)
fi

if [ ! -f "$prefix/lib/libcrypto.a" ]; then
  echo "Building OpenSSL's libcrypto for the web"
  src="$(unpacked_source openssl)"
  # Only what the core asks of it: digests and base64. No assembly, threads, sockets or
  # engines, so emcc builds it in a few minutes on two cores.
  (cd "$src" && CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-threads no-shared \
    no-dso no-engine no-sock no-ui-console no-tests no-afalgeng no-async no-autoload-config \
    no-comp no-ct no-dgram no-dh no-dsa no-ec no-ecdh no-ecdsa no-ocsp no-srp no-ssl no-tls no-dtls \
    no-cms no-ts no-rfc3779 no-legacy no-stdio no-deprecated no-module \
    --prefix="$prefix" --libdir=lib >/dev/null &&
    make -j"$jobs" build_generated >/dev/null && make -j"$jobs" libcrypto.a >/dev/null &&
    make install_dev >/dev/null)
fi

# Header-only libraries: Debian's headers, copied so the web build sees nothing else of /usr/include.
for header in nlohmann fmt fast_float xxhash.h; do
  [ -e "$prefix/include/$header" ] || cp -r "/usr/include/$header" "$prefix/include/"
done
