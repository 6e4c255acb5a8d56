#!/usr/bin/env bash
# Makes the Debian package (the installed layout) and the portable archive into
# BUILD_DIR/packages (BUILD_DIR defaults to build); extra arguments go to CMake's configure step.
# Prints the two files' paths.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} bash scripts/build.sh "$@" >/dev/null
out="$build_dir/packages"
rm -rf "$out"
(cd "$build_dir" && cpack -G DEB -B "$PWD/packages" >/dev/null && cpack -G TGZ -B "$PWD/packages" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls "$out"/*.deb "$out"/*.tar.gz
