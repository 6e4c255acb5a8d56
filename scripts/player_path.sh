#!/usr/bin/env bash
# The path a player with nothing but their own disc takes, on the synthetic sample without its kit:
# make the kit from the disc, run, compare with a kit put together by hand from the disc's files
# (extracted with wit), and see an animation command refused. Needs a build and wit.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$PWD/build
player=build/player
rm -rf "$player"
"$bin/tools/sample/pebblestorm-sample" --no-kit "$player/made"
"$bin/tools/sample/pebblestorm-sample" --no-kit "$player/by-hand"
commands="/random_hitboxes/ /random_throws/ /random_attributes/ /random_sfx/ |shuffle_hitboxes_balanced 25|"

echo "== pebblestorm --make-kit melee.iso"
"$bin/src/cli/pebblestorm" -C "$player/made" --make-kit melee.iso
echo "== a run with the made kit"
"$bin/src/cli/pebblestorm" -C "$player/made" --quiet melee.iso out.iso player "$commands"

echo "== the same files put together by hand"
(
  cd "$player/by-hand"
  wit extract -q --pmode none melee.iso extracted
  mkdir -p "Textures/Title Screen" Textures/CSS
  cp extracted/sys/main.dol Data/patched.dol
  cp extracted/files/GmTtAll.usd "Textures/Title Screen/GmTtAll-pebble.usd"
  cp extracted/files/MnSlChr.usd Textures/CSS/MnSlChr-rando.usd
  cp extracted/files/GrPs.usd Data/GrPs-patched.usd
  echo '{"groups": []}' > Data/colors.json
  rm -rf extracted
)
"$bin/src/cli/pebblestorm" -C "$player/by-hand" --quiet melee.iso out.iso player "$commands"
cmp "$player/made/out.iso" "$player/by-hand/out.iso" && echo "the two images are the same"

echo "== an animation command with the made kit"
if "$bin/src/cli/pebblestorm" -C "$player/made" --quiet melee.iso anim.iso player "|animation_normal 1.2|"; then
  echo "unexpected: the run was not refused" >&2
  exit 1
fi
test ! -e "$player/made/anim.iso" && echo "refused; nothing was written"
