#!/usr/bin/env bash
# Installs what building, testing and running Pebblestorm needs on Debian, once: packages that are
# already there are left alone, so running it again costs nothing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libssl-dev nlohmann-json3-dev libcli11-dev libgtest-dev libpng-dev libxxhash-dev libfmt-dev libfast-float-dev
  qt6-base-dev libgl-dev fonts-open-sans
  xvfb xdotool xclip
  xdelta3 time
  python3 wit binutils-powerpc-linux-gnu xxhash
  dolphin-emu
  chromium
  clang libclang-rt-14-dev clang-format clang-tidy emscripten
  lintian desktop-file-utils appstream xvfb debootstrap
  libcpp-httplib-dev libsqlite3-dev libpqxx-dev postgresql openssl
  dpkg-dev
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
