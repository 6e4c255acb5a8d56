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
# "wall processor" seconds of a command.
seconds_of() {
  local times
  times=$(mktemp)
  /usr/bin/time -f '%e %U %S' -o "$times" "$@" >/dev/null
  awk '{ print $1, $2 + $3 }' "$times"
  rm -f "$times"
}
# The medians of the wall and processor seconds of the lines given ("wall processor").
medians() {
  local lines
  lines=$(cat)
  printf '%s s wall, %s s processor' "$(awk '{ print $1 }' <<<"$lines" | median)" "$(awk '{ print $2 }' <<<"$lines" | median)"
}

page=() page_read=() memory=() memory_read=() node_times=() cli_times=()
for _ in $(seq "$runs"); do
  read -r seconds mib cpu < <(node "$root/bench/web_speed.mjs" "$site" "$work/full" "$flagset" at-once)
  page+=("$seconds $cpu") memory+=("$mib")
  read -r seconds mib cpu < <(node "$root/bench/web_speed.mjs" "$site" "$work/full" "$flagset" read)
  page_read+=("$seconds $cpu") memory_read+=("$mib")
  node_times+=("$(cd "$work/full" && seconds_of node "$site/pebblestorm-node.mjs" --flagset "$flagset" melee.iso node.iso)")
  rm -f "$work/full/node.iso"
  cli_times+=("$(cd "$work/full" && seconds_of "$pebblestorm" --flagset "$flagset" melee.iso cli.iso)")
  rm -f "$work/full/cli.iso"
done
echo "medians of $runs runs; the page's processor time is its browser's, from Randomize to the download ready"
printf 'page, Randomize to download ready, pressed at once: %s\n' "$(printf '%s\n' "${page[@]}" | medians)"
printf 'page, Randomize to download ready, disc read ahead: %s\n' "$(printf '%s\n' "${page_read[@]}" | medians)"
printf 'page, peak memory above a blank page: %s MiB pressed at once, %s MiB read ahead (goal 256)\n' \
  "$(printf '%s\n' "${memory[@]}" | median)" "$(printf '%s\n' "${memory_read[@]}" | median)"
printf 'node driver, image written: %s\n' "$(printf '%s\n' "${node_times[@]}" | medians)"
printf 'command line, image written: %s\n' "$(printf '%s\n' "${cli_times[@]}" | medians)"
