#!/usr/bin/env bash
# Builds the browser edition into build-web/site/: installs Emscripten when missing, builds the C
# libraries the core needs from Debian's sources (once, cached in build-web/deps/), then the core
# as one module with the page and the node driver beside it; and the browser test's puppeteer-core.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-web"
jobs="${WEB_JOBS:-4}"

# By command, not package: a node from elsewhere brings its own npm, and Debian's npm would
# conflict with it.
missing=()
command -v em++ >/dev/null || missing+=(emscripten)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Emscripten's JavaScript tools need Debian's node-acorn, which a node from elsewhere does not search.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

WEB_JOBS="$jobs" bash "$root/scripts/build-web-deps.sh" "$out/deps"

emcmake cmake -S "$root/web" -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release -DPEBBLE_WEB_DEPS="$out/deps" \
  -DPEBBLE_WEB_SITE="$out/site" >/dev/null
cmake --build "$out/cmake" -j"$jobs"
echo "Wrote $out/site"

# The page's test and bench drive the system's chromium through puppeteer-core, as locked.
if [ ! -d "$root/tests/web/node_modules/puppeteer-core" ]; then
  (cd "$root/tests/web" && npm ci --no-audit --no-fund >/dev/null)
fi
