#!/usr/bin/env bash
# The packages as players get them. scripts/package.sh's two files are made from BUILD; the .deb
# must hold the programs, the menu entry and the shipped catalogues and pass lintian without an
# error, its menu entry and AppStream metadata their validators. The .deb is installed into a
# throwaway root and the portable archive unpacked in /tmp, and each copy takes a player's steps (player_steps.sh) as an ordinary
# user: `nobody` when this runs as root, else the user running it. Both copies must make the same
# image. SHOTS (optional) keeps the window's pictures.
# usage: package_test.sh BUILD PEBBLESTORM_SAMPLE SCREEN_GRAB [SHOTS]
set -euo pipefail
build=$(realpath "$1") sample=$(realpath "$2") grab=$(realpath "$3") shots=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d /tmp/pebble-packages.XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

(cd "$build" && cpack -G DEB -B "$work/packages" >/dev/null && cpack -G TGZ -B "$work/packages" >/dev/null)
deb=$(ls "$work"/packages/*.deb)
archive=$(ls "$work"/packages/*.tar.gz)

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for wanted in ./usr/bin/pebblestorm ./usr/bin/pebblestorm-gui \
  ./usr/share/applications/org.pebblestorm.Pebblestorm.desktop ./usr/share/pebblestorm/Data/standard.json; do
  grep -qx "$wanted" <<<"$files" || { echo "the .deb lacks $wanted"; exit 1; }
done
# dpkg itself where it may install (its database in the root is empty: the programs' libraries
# are this system's), else the same files unpacked.
root=$work/root
if [ "$(id -u)" -eq 0 ]; then
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status"
  dpkg --root="$root" --force-depends -i "$deb" >"$work/dpkg.out" 2>&1 || { cat "$work/dpkg.out"; exit 1; }
else
  dpkg-deb -x "$deb" "$root"
fi

checked() {
  if command -v "$1" >/dev/null; then "$@"; else echo "not checked: $1 is not installed"; fi
}
if command -v lintian >/dev/null; then
  lintian --allow-root "$deb" >"$work/lintian.out" 2>&1 || true
  cat "$work/lintian.out"
  if grep -q '^E: ' "$work/lintian.out"; then echo "lintian found errors"; exit 1; fi
else
  echo "not checked: lintian is not installed"
fi
checked desktop-file-validate "$root/usr/share/applications/org.pebblestorm.Pebblestorm.desktop"
checked appstreamcli validate --no-net "$root/usr/share/metainfo/org.pebblestorm.Pebblestorm.metainfo.xml"

player=()
if [ "$(id -u)" -eq 0 ]; then
  player=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
else
  echo "not root: the player's steps run as $(id -un)"
fi
"$sample" --no-kit "$work/sample" >/dev/null
chmod -R a+rX "$work/sample"
mkdir "$work/player"
[ ${#player[@]} -eq 0 ] || chown nobody:nogroup "$work/player"
"${player[@]}" tar xzf "$archive" -C "$work/player"
portable=$(echo "$work"/player/Pebblestorm-*)
"${player[@]}" bash "$here/player_steps.sh" installed "$root/usr/bin" "$work/sample/melee.iso" "$grab" "$work/player"
"${player[@]}" bash "$here/player_steps.sh" portable "$portable" "$work/sample/melee.iso" "$grab" "$work/player"
cmp "$work/player/installed.iso" "$work/player/portable.iso" || { echo "the two copies made different images"; exit 1; }
if [ -n "$shots" ]; then
  mkdir -p "$shots"
  cp "$work"/player/*-window.png "$shots/" 2>/dev/null || true
fi
echo "both copies made the same image"
