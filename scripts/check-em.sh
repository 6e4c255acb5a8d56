#!/usr/bin/env bash
# Checks that every core source compiles with Emscripten's em++ (the browser edition's compiler and
# its older standard library), syntax only: prints "N of N core sources" and fails, with each
# failing source's errors, when any does not. The libraries' headers come from the system, each
# alone in a folder of links, so that none of the system's C headers is mixed with Emscripten's.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v em++ >/dev/null || { echo "em++ is missing (scripts/install-deps.sh installs emscripten)" >&2; exit 1; }

headers="$(mktemp -d)"
trap 'rm -rf "$headers"' EXIT
multiarch="$(gcc -dumpmachine)"
mkdir "$headers/openssl"
ln -s /usr/include/nlohmann /usr/include/fmt /usr/include/fast_float "$headers/"
ln -s /usr/include/xxhash.h /usr/include/png.h /usr/include/pngconf.h /usr/include/pnglibconf.h "$headers/"
ln -s /usr/include/openssl/*.h "/usr/include/$multiarch/openssl/"*.h "$headers/openssl/"

# The header the build writes from its template, as the build writes it.
version="$(sed -n 's/^set(PEBBLE_VERSION \(.*\))$/\1/p' cmake/version.cmake)"
mkdir "$headers/util"
sed "s/@PROJECT_VERSION@/$version/" src/core/util/version.hpp.in >"$headers/util/version.hpp"
export HEADERS="$headers"
mapfile -t sources < <(find src/core -name '*.cpp' | sort)
failed="$(printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -I{} sh -c \
    'em++ -std=c++20 -fexceptions -fsyntax-only -Isrc/core -isystem "$HEADERS" {} \
        >/dev/null 2>"$HEADERS/$(echo {} | tr / _).err" || echo {}')"
count=${#sources[@]}
bad=0
[ -n "$failed" ] && bad="$(printf '%s\n' "$failed" | wc -l)"
for source in $failed; do
  echo "== $source"
  grep -m 5 'error:' "$headers/$(echo "$source" | tr / _).err" || true
done
echo "$((count - bad)) of $count core sources compile with em++"
[ "$bad" -eq 0 ]
