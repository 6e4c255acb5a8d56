#!/usr/bin/env bash
# The web module under node gives the command line's files: the same image, log and seed hash
# (SHA-1 equal) on the sample, with its shipped kit and with a kit each program made from the disc
# itself, with music, for three command strings and two flagset texts.
# usage: node_driver_test.sh SITE PEBBLESTORM PEBBLESTORM_SAMPLE
set -euo pipefail
site=$1 cli=$(realpath "$2") sample=$(realpath "$3")
command -v node >/dev/null || { echo "skipped: node is not installed"; exit 77; }
command -v em++ >/dev/null || { echo "skipped: em++ (Debian's emscripten) is not installed"; exit 77; }
[ -f "$site/pebblestorm-node.mjs" ] || { echo "skipped: no web build in $site; make it with scripts/build-web.sh"; exit 77; }
driver=$(realpath "$site/pebblestorm-node.mjs")
work=$(mktemp -d /tmp/pebble-web-node.XXXXXX)
trap 'rm -rf "$work"' EXIT

commands=(
  ""
  "/random_hitboxes/ /random_throws/ /random_attributes/ /random_sfx/ |shuffle_hitboxes_balanced 25|"
  "|gecko_04005A00DEADBEEF| |gecko_C2005B00000000013860000100000000|"
)
flagsets=(
  "/seed Flag Seed/ /random_attributes/ /random_elements/ /shuffle_balanced 30/"
  $'/random_hitboxes/\r\n/seed other/ /shuffle_unbalanced 40/'
)
failures=0

fail() {
  echo "$1"
  failures=$((failures + 1))
}

# The seed-hash line and the SHA-1 of the image and log a run wrote under NAME.
outcome() {
  local folder=$1 printed=$2 name=$3
  grep '^Seed hash: ' "$printed" || echo "(no seed hash)"
  (cd "$folder" && sha1sum "$name".iso "$name".json 2>&1 | sed "s/$name\./OUT./")
}

# Runs both programs in FOLDER with ARGS, in which OUT stands for each one's own output.
both() {
  local folder=$1 what=$2
  shift 2
  local cli_args=("${@/#OUT/cli.iso}") web_args=("${@/#OUT/web.iso}")
  (cd "$folder" && "$cli" --log "${cli_args[@]}" >"$work/cli.out" 2>&1) ||
    { cat "$work/cli.out"; fail "$what: the command line failed"; return 0; }
  (cd "$folder" && node "$driver" --log "${web_args[@]}" >"$work/web.out" 2>&1) ||
    { cat "$work/web.out"; fail "$what: the node driver failed"; return 0; }
  diff <(outcome "$folder" "$work/cli.out" cli) <(outcome "$folder" "$work/web.out" web) ||
    fail "$what: the node driver's files differ from the command line's"
  rm -f "$folder"/cli.* "$folder"/web.*
}

"$sample" "$work/shipped" --music >/dev/null
# Each program makes the kit of its own copy of a folder without one; the kits must match too.
"$sample" "$work/made-cli" --music --no-kit >/dev/null
cp -a "$work/made-cli" "$work/made-web"
(cd "$work/made-cli" && "$cli" --make-kit melee.iso >/dev/null)
(cd "$work/made-web" && node "$driver" --make-kit melee.iso >/dev/null) || fail "the node driver made no kit"
diff -r --no-dereference "$work/made-cli" "$work/made-web" || fail "the kits the two programs made differ"

for kit in shipped made-cli; do
  for command in "${commands[@]}"; do
    both "$work/$kit" "$kit kit, commands \"$command\"" melee.iso OUT "seed $kit" "$command"
  done
  for flagset in "${flagsets[@]}"; do
    both "$work/$kit" "$kit kit, flagset \"$flagset\"" --flagset "$flagset" melee.iso OUT
  done
done
# The fingerprint a page takes ahead of a run is xxh128sum's digest of the disc, and a run handed
# it gives the command line's seed hash without reading the disc for it.
if command -v xxh128sum >/dev/null; then
  ahead=$(cd "$work/shipped" && node "$driver" --fingerprint melee.iso | sed -n 's/^Source fingerprint: //p')
  [ "$ahead" = "$(xxh128sum "$work/shipped/melee.iso" | cut -d' ' -f1)" ] || fail "the fingerprint taken ahead is $ahead"
  (cd "$work/shipped" && "$cli" melee.iso cli.iso ahead /random_hitboxes/ >"$work/cli.out" 2>&1)
  (cd "$work/shipped" && node "$driver" --pieces pieces.json --source-fingerprint "$ahead" melee.iso web.iso ahead \
    /random_hitboxes/ >"$work/web.out" 2>&1) || { cat "$work/web.out"; fail "the run handed a fingerprint failed"; }
  diff <(grep '^Seed hash: ' "$work/cli.out") <(grep '^Seed hash: ' "$work/web.out") ||
    fail "the run handed a fingerprint gives another seed hash"
  rm -f "$work"/shipped/cli.* "$work/shipped/pieces.json"
else
  echo "the fingerprint taken ahead: skipped, xxh128sum (Debian's xxhash) is not installed"
fi
# A refusal reads as the command line's.
printf 'not a disc' >"$work/shipped/broken.iso"
(cd "$work/shipped" && "$cli" broken.iso cli.iso s "" >"$work/cli.out" 2>&1) && fail "the command line took a broken image"
(cd "$work/shipped" && node "$driver" broken.iso web.iso s "" >"$work/web.out" 2>&1) && fail "the node driver took a broken image"
grep -q '^error: ' "$work/web.out" || fail "the node driver named no error for a broken image"
diff <(grep '^error: ' "$work/cli.out" | sed 's/cli\.iso/OUT/g') <(grep '^error: ' "$work/web.out" | sed 's/web\.iso/OUT/g') ||
  fail "the node driver's refusal differs from the command line's"

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "the node driver matched the command line in every case"
