#!/usr/bin/env bash
# The browser edition on the full-size image (the sample padded to the disc's capacity, with its
# music folders), with the standard flags, beside the command line:
#  - the page in headless chromium: seconds from Randomize to the download being ready, pressed
#    as soon as the disc is chosen and once the page has read it ahead, and the peak memory its
#    processes took above what they held on a blank page (goal: 256 MiB);
#  - the node driver (the same module over the host's files, writing the image);
#  - the command line.
# Each is run RUNS times (default 3) and the median printed. Needs scripts/build-web.sh's site and
# the main build; BUILD_DIR picks the build, BENCH_DIR where the images go (about 5 GB).
set -euo pipefail
source "$(dirname "$0")/build_tools.sh"
site="$root/build-web/site"
runs="${RUNS:-3}"
[ -f "$site/index.html" ] || { echo "no web build in $site: run scripts/build-web.sh first" >&2; exit 1; }
make_full_size_sample web-speed node /usr/bin/chromium
items='/random_hitboxes/ /random_throws/ /random_elements/ /random_attributes/ /random_special_attributes/ /random_global_rules/ /random_sounds/ /shuffle_balanced 25/'
flagset="/seed bench/ $items"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds_of() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

page=() page_read=() memory=() memory_read=() node_times=() cli_times=()
for _ in $(seq "$runs"); do
  read -r seconds mib < <(node "$root/bench/web_speed.mjs" "$site" "$work/full" "$flagset" at-once)
  page+=("$seconds") memory+=("$mib")
  read -r seconds mib < <(node "$root/bench/web_speed.mjs" "$site" "$work/full" "$flagset" read)
  page_read+=("$seconds") memory_read+=("$mib")
  node_times+=("$(cd "$work/full" && seconds_of node "$site/pebblestorm-node.mjs" --flagset "$flagset" melee.iso node.iso)")
  rm -f "$work/full/node.iso"
  cli_times+=("$(cd "$work/full" && seconds_of "$pebblestorm" --flagset "$flagset" melee.iso cli.iso)")
  rm -f "$work/full/cli.iso"
done
printf 'page, Randomize to download ready, pressed at once: %s s (median of %s)\n' "$(printf '%s\n' "${page[@]}" | median)" "$runs"
printf 'page, Randomize to download ready, disc read ahead: %s s\n' "$(printf '%s\n' "${page_read[@]}" | median)"
printf 'page, peak memory above a blank page: %s MiB pressed at once, %s MiB read ahead (goal 256)\n' \
  "$(printf '%s\n' "${memory[@]}" | median)" "$(printf '%s\n' "${memory_read[@]}" | median)"
printf 'node driver, image written: %s s\n' "$(printf '%s\n' "${node_times[@]}" | median)"
printf 'command line, image written: %s s\n' "$(printf '%s\n' "${cli_times[@]}" | median)"
