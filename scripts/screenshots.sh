#!/usr/bin/env bash
# Renders every screen of the desktop window to PNG files in build/screenshots, offscreen: the
# main screen's five tabs, the generating and result screens (from a real generation on the
# synthetic sample disc, with the seed the run used) and the two custom-flag editor windows, with
# the editor's refusal of a flag that cannot run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
shots=$PWD/build/screenshots
rm -rf "$shots"
build/tools/sample/pebblestorm-sample "$shots/work" >/dev/null
(cd "$shots/work" && QT_QPA_PLATFORM=offscreen ../../src/gui/pebblestorm-gui-screenshots "$shots")
