#!/usr/bin/env bash
# A full generation against a plain `cp` of the same full-size image (the sample padded to the
# disc's capacity, with its music folders and colour catalogue), in three parts:
#  1. Speed and memory: the run with the standard flags, and again with every later file moved
#     (|animation_smash 1.5|), each timed in alternation with `cp` (PAIRS pairs, default 7, no
#     `sync` in between). Prints the medians of the pair-by-pair ratios of wall time and of
#     processor time (user + system), and the run's peak memory, each beside its target.
#  2. The instruction count of one run on the small sample (callgrind), with the top five functions.
#  3. On a loop-mounted XFS with reflink: the run's time and the blocks it newly allocates, beside
#     `cp --reflink`'s. Only ranges that keep their place within a block can be shared; the grown
#     executable moves every later file of the sample by a few bytes, so most of the image is
#     copied. Skipped with a message where XFS cannot be made or mounted.
# Exits non-zero when a target of part 1 is missed. Installs valgrind and xfsprogs when they are
# missing and it may. BUILD_DIR picks the build (default build); BENCH_DIR where the images go
# (/tmp; about 3 GB while it runs, removed at the end).
set -euo pipefail
source "$(dirname "$0")/build_tools.sh"
disc_capacity=1459978240
pairs="${PAIRS:-7}"
max_wall_ratio=1.2
max_cpu_ratio=1.5
max_kilobytes=$((100 * 1024))
standard='/random_hitboxes/ /random_throws/ /random_elements/ /random_attributes/ /random_special_attributes/ /random_global/ /random_sfx/ |shuffle_hitboxes_balanced 25|'

for tool in "$pebblestorm" "$sample" /usr/bin/time; do
  [ -x "$tool" ] || { echo "missing $tool (build first; /usr/bin/time comes with scripts/install-deps.sh)" >&2; exit 1; }
done

# have COMMAND PACKAGE: true when COMMAND is there, after installing PACKAGE if it may.
have() {
  command -v "$1" >/dev/null && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || { command -v sudo >/dev/null && sudo -n true 2>/dev/null && sudo="sudo -n"; } || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$2" >/dev/null 2>&1 || return 1
  command -v "$1" >/dev/null
}

work="$(mktemp -d "${BENCH_DIR:-/tmp}/pebble-bench-XXXXXX")"
mounted=""
cleanup() {
  [ -z "$mounted" ] || umount "$mounted" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
"$sample" "$work/full" --pad-to "$disc_capacity" --music >/dev/null
"$sample" "$work/small" --music >/dev/null

# timed FILE COMMAND...: runs it in the current folder and appends "wall user+system peak_kb" to FILE.
timed() {
  local file=$1 start end
  shift
  start=$EPOCHREALTIME
  /usr/bin/time -f "%U %S %M" -o "$work/time.txt" "$@" >/dev/null
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" '{ printf "%.4f %.2f %d\n", e - s, $1 + $2, $3 }' "$work/time.txt" >>"$file"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# figure LABEL FORMAT VALUE LIMIT: prints the figure beside its target, pass or FAIL, and remembers
# a failure.
verdict=0
figure() {
  local mark=pass
  awk -v v="$3" -v l="$4" 'BEGIN { exit !(v <= l) }' || { mark=FAIL; verdict=1; }
  printf "  %-22s $2   target <= $2   %s\n" "$1" "$3" "$4" "$mark"
}

# compare NAME COMMANDS: PAIRS alternating pairs of the run and cp; prints the figures.
compare() {
  local name=$1 commands=$2
  : >"$work/run.txt"
  : >"$work/cp.txt"
  cd "$work/full"
  for _ in $(seq "$pairs"); do
    rm -f out.iso copy.iso
    timed "$work/run.txt" "$pebblestorm" melee.iso out.iso bench "$commands"
    rm -f out.iso copy.iso
    timed "$work/cp.txt" cp melee.iso copy.iso
  done
  rm -f out.iso copy.iso
  cd "$work"
  paste -d' ' run.txt cp.txt >pairs.txt
  local wall cpu peak run_wall cp_wall run_cpu cp_cpu
  wall=$(awk '{ print $1 / ($4 > 0 ? $4 : 0.0001) }' pairs.txt | median)
  cpu=$(awk '{ print $2 / ($5 > 0 ? $5 : 0.01) }' pairs.txt | median)
  peak=$(awk '$3 > m { m = $3 } END { print m }' run.txt)
  run_wall=$(awk '{ print $1 }' run.txt | median)
  cp_wall=$(awk '{ print $4 }' pairs.txt | median)
  run_cpu=$(awk '{ print $2 }' run.txt | median)
  cp_cpu=$(awk '{ print $5 }' pairs.txt | median)
  printf '\n%s (%d pairs)\n' "$name" "$pairs"
  printf '  medians: run %.2f s wall, %.2f s cpu; cp %.2f s wall, %.2f s cpu\n' "$run_wall" "$run_cpu" "$cp_wall" "$cp_cpu"
  figure "wall ratio to cp" "%6.2f" "$wall" "$max_wall_ratio"
  figure "cpu ratio to cp" "%6.2f" "$cpu" "$max_cpu_ratio"
  figure "peak memory (KB)" "%6d" "$peak" "$max_kilobytes"
}

instruction_count() {
  printf '\ninstruction count, one run on the small sample (%s bytes)\n' "$(stat -c %s "$work/small/melee.iso")"
  if ! have valgrind valgrind || ! command -v callgrind_annotate >/dev/null; then
    echo "  skipped: valgrind is not installed and cannot be"
    return
  fi
  (cd "$work/small" && valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
    "$pebblestorm" melee.iso out.iso bench "$standard" >/dev/null 2>"$work/valgrind.txt")
  callgrind_annotate "$work/callgrind.out" 2>/dev/null >"$work/annotate.txt"
  awk '/PROGRAM TOTALS/ { gsub(",", "", $1); printf "  total        %15d instructions\n", $1 }' "$work/annotate.txt"
  echo "  top five functions:"
  awk '/ file:function/ { on = 1; next } on && NF && !/^-/ && n < 5 { n++; sub(/[^ ]*\/src\//, "src/"); print "   " $0 }' \
    "$work/annotate.txt" | cut -c1-150
}

# blocks_used FOLDER: the file system's used 1K blocks.
blocks_used() { df --output=used -k "$1" | tail -1 | tr -d ' '; }

# xfs_measure LABEL COMMAND...: the command's time in the current folder and the blocks it newly
# allocated (counted after its writes reach the disc); its output is removed after.
xfs_measure() {
  local label=$1 before
  shift
  : >"$work/xfs_time.txt"
  before=$(blocks_used .)
  timed "$work/xfs_time.txt" "$@"
  sync
  printf '  %-22s %7.3f s wall, %8d KB newly allocated\n' "$label" "$(cut -d' ' -f1 "$work/xfs_time.txt")" \
    $(($(blocks_used .) - before))
  rm -f out.iso copy.iso
}

reflink_part() {
  printf '\nXFS with reflink (loop-mounted)\n'
  if ! have mkfs.xfs xfsprogs; then
    echo "  skipped: mkfs.xfs is not installed and cannot be"
    return
  fi
  truncate -s 4G "$work/xfs.img"
  mkdir "$work/xfs"
  if ! mkfs.xfs -q -m reflink=1 "$work/xfs.img" 2>"$work/mkfs.txt" ||
    ! mount -o loop "$work/xfs.img" "$work/xfs" 2>"$work/mount.txt"; then
    echo "  skipped: cannot make or mount a loop XFS here ($(cat "$work/mkfs.txt" "$work/mount.txt" | head -1))"
    return
  fi
  mounted="$work/xfs"
  cp -r "$work/full/." "$work/xfs/"
  rm -f "$work/xfs/out.iso" "$work/xfs/copy.iso"
  # Written back before timing: sharing blocks that still wait to be written waits for them.
  sync
  cd "$work/xfs"
  xfs_measure "cp --reflink" cp --reflink=always melee.iso copy.iso
  xfs_measure "run, standard flags" "$pebblestorm" melee.iso out.iso bench "$standard"
  cd "$work"
  umount "$work/xfs"
  mounted=""
}

printf 'image %d bytes, commands: %s\n' "$disc_capacity" "$standard"
compare "standard flags, colours and music" "$standard"
compare "the same with |animation_smash 1.5|" "$standard |animation_smash 1.5|"
instruction_count
reflink_part
exit "$verdict"
