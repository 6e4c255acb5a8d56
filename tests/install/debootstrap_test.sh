#!/usr/bin/env bash
# The .deb on a fresh Debian 12: debootstrap a minimal bookworm into a temporary folder, `apt
# install ./pebblestorm_….deb` there (so the dependencies dpkg-shlibdeps computed must be
# enough), then the player's steps (player_steps.sh) as `nobody` inside it, the window included.
# Needs root, debootstrap and the network; it takes a minute or two, so ctest does not run it.
# usage: debootstrap_test.sh DEB PEBBLESTORM_SAMPLE SCREEN_GRAB [SHOTS]
set -euo pipefail
deb=$(realpath "$1") sample=$(realpath "$2") grab=$(realpath "$3") shots=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
[ "$(id -u)" -eq 0 ] || { echo "skipped: debootstrap needs root"; exit 77; }
command -v debootstrap >/dev/null || { echo "skipped: debootstrap is not installed"; exit 77; }
root=$(mktemp -d /tmp/pebble-bookworm.XXXXXX)
chmod 755 "$root"  # the root folder of the system inside
trap 'umount "$root/proc" 2>/dev/null || true; [ -n "${KEEP_ROOT:-}" ] || rm -rf "$root"' EXIT

debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$root.log" 2>&1 ||
  { tail -20 "$root.log"; rm -f "$root.log"; exit 1; }
rm -f "$root.log"
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/"
chroot "$root" sh -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
  ./tmp/$(basename "$deb") xvfb xdotool >/dev/null"
mkdir -p "$root/tmp/test"
"$sample" --no-kit "$root/tmp/test/sample" >/dev/null
chmod -R a+rX "$root/tmp/test/sample"
cp "$grab" "$here/player_steps.sh" "$root/tmp/test/"
mkdir "$root/tmp/test/player"
chroot "$root" chown nobody:nogroup /tmp/test/player
chroot "$root" setpriv --reuid=nobody --regid=nogroup --clear-groups -- bash /tmp/test/player_steps.sh installed \
  /usr/bin /tmp/test/sample/melee.iso "/tmp/test/$(basename "$grab")" /tmp/test/player
if [ -n "$shots" ]; then
  mkdir -p "$shots"
  cp "$root"/tmp/test/player/*-window.png "$shots/" 2>/dev/null || true
fi
echo "installed with apt on a fresh Debian 12 and used as a player"
