#!/usr/bin/env bash
# Times one generation with an empty command string against a plain `cp` of the same full-size
# image (the sample padded to the disc's capacity) and prints both peak memories.
# Targets: the run at most 1.5 times the copy's time, and at most 300 MB of memory.
# Each is run five times, interleaved, after a `sync` so no run pays for the last one's writes;
# the medians are reported. BUILD_DIR picks the build (default build); BENCH_DIR where the 3 GB of
# images go (/tmp).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
pebblestorm="$build/src/cli/pebblestorm"
sample="$build/tools/sample/pebblestorm-sample"
disc_capacity=1459978240
max_ratio=1.5
max_kilobytes=$((300 * 1024))

for tool in "$pebblestorm" "$sample" /usr/bin/time; do
  [ -x "$tool" ] || { echo "missing $tool (build first; /usr/bin/time comes with scripts/install-deps.sh)" >&2; exit 1; }
done

work="$(mktemp -d "${BENCH_DIR:-/tmp}/pebble-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$sample" "$work" --pad-to "$disc_capacity" >/dev/null
cd "$work"

rounds=5
# measure NAME COMMAND...: runs it (its output image removed first) and appends "seconds kb" to NAME.txt.
measure() {
  local name=$1
  shift
  rm -f copy.iso out.iso
  sync
  /usr/bin/time -f "%e %M" -o time.txt "$@" >/dev/null
  cat time.txt >>"$name.txt"
}

# median FILE COLUMN
median() { sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'; }

for _ in $(seq "$rounds"); do
  measure copy cp melee.iso copy.iso
  measure run "$pebblestorm" melee.iso out.iso bench ""
done
rm -f copy.iso out.iso
copy_seconds=$(median copy.txt 1)
copy_kb=$(median copy.txt 2)
run_seconds=$(median run.txt 1)
run_kb=$(median run.txt 2)

ratio=$(awk -v run="$run_seconds" -v copy="$copy_seconds" 'BEGIN { printf "%.2f", run / (copy > 0 ? copy : 0.01) }')
printf 'image                %d bytes\n' "$disc_capacity"
printf 'medians of %d runs each\n' "$rounds"
printf 'cp                   %6.2f s   peak %6d KB\n' "$copy_seconds" "$copy_kb"
printf 'pebblestorm          %6.2f s   peak %6d KB\n' "$run_seconds" "$run_kb"
printf 'time ratio           %6s     (target at most %s)\n' "$ratio" "$max_ratio"
printf 'peak memory          %6d KB   (target at most %d KB)\n' "$run_kb" "$max_kilobytes"

verdict=0
awk -v r="$ratio" -v max="$max_ratio" 'BEGIN { exit !(r <= max) }' || { echo "over the time target"; verdict=1; }
[ "$run_kb" -le "$max_kilobytes" ] || { echo "over the memory target"; verdict=1; }
exit "$verdict"
