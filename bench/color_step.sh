#!/usr/bin/env bash
# The colour step's time on the sample: runs with the sample's full colour catalogue against runs
# with an empty one ({"groups": []}); the difference of the medians is the colour step. Nine of
# each, interleaved, wall-clock in milliseconds. Also prints how many colour calls the catalogue
# makes (one per CMPR block, per other texture, per record pair, per Matrix), so the figure can be
# read per call. BUILD_DIR picks the build (default build).
set -euo pipefail
source "$(dirname "$0")/build_tools.sh"
for tool in "$pebblestorm" "$sample"; do
  [ -x "$tool" ] || { echo "missing $tool (build first)" >&2; exit 1; }
done

work="$(mktemp -d "${BENCH_DIR:-/tmp}/pebble-colors-XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$sample" "$work/full" >/dev/null
cp -r "$work/full" "$work/empty"
echo '{"groups": []}' >"$work/empty/Data/colors.json"

calls=$(python3 - "$work/full/Data/colors.json" <<'PY'
import json, sys
calls = 0
for group in json.load(open(sys.argv[1]))["groups"]:
    textures = group.get("textures", []) + ([group["select_texture"]] if "select_texture" in group else [])
    calls += sum(t["size"] // 8 if t["format"] == "CMPR" else 1 for t in textures)
    if group.get("randomize_all"):
        records = group.get("records", [])
        calls += 1 + sum(r["kind"] != "CF1Color" for r in records)
print(calls)
PY
)

rounds=9
# run FOLDER: milliseconds of one generation in FOLDER.
run() {
  local start end
  start=$EPOCHREALTIME
  (cd "$1" && "$pebblestorm" melee.iso out.iso bench "" >/dev/null)
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f\n", (e - s) * 1000 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$work/full.txt"
: >"$work/empty.txt"
for _ in $(seq "$rounds"); do
  run "$work/full" >>"$work/full.txt"
  run "$work/empty" >>"$work/empty.txt"
done
full=$(median <"$work/full.txt")
empty=$(median <"$work/empty.txt")
printf 'colour calls in the catalogue   %d\n' "$calls"
printf 'run, full catalogue            %8.1f ms (median of %d)\n' "$full" "$rounds"
printf 'run, empty catalogue           %8.1f ms (median of %d)\n' "$empty" "$rounds"
awk -v f="$full" -v e="$empty" -v c="$calls" \
  'BEGIN { d = f - e; printf "colour step                    %8.1f ms (%.2f us per call)\n", d, d * 1000 / c }'
