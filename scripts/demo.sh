#!/usr/bin/env bash
# Installs what is missing, builds, and runs one generation on the built-in sample disc.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Only the programs the demo and the player's path run; scripts/test.sh builds the rest.
BUILD_TARGETS="pebblestorm pebblestorm-sample" bash scripts/build.sh
demo=build/demo
rm -rf "$demo"
build/tools/sample/pebblestorm-sample --music "$demo"
# The output is named as the window names it, with the version the build defines.
version=$(build/src/cli/pebblestorm --version)
name="demo - Pebblestorm v${version#pebblestorm }"
build/src/cli/pebblestorm --log --report -C "$demo" melee.iso "$name.iso" demo \
  "/random_hitboxes/ /random_throws/ /random_attributes/ /random_sfx/ |shuffle_hitboxes_balanced 25|"
echo "The new image is $(cd "$demo" && pwd)/$name.iso"
echo "Its log of every fighter's values is $(cd "$demo" && pwd)/$name.json"
echo "Its spoiler page (open it in a browser) is $(cd "$demo" && pwd)/$name.html"
bash scripts/player_path.sh
