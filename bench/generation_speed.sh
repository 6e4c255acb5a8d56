#!/usr/bin/env bash
# A full generation against the least work any rebuild can do, on the full-size image (the sample
# padded to the disc's capacity, with its music folders and colour catalogue):
#  1. Speed and memory, each pair of commands timed in alternation (A B A B ..., PAIRS pairs,
#     default 7, no `sync` in between), as medians of the pair-by-pair ratios of wall time and of
#     processor time (user + system), beside the targets, with the median page faults of each side:
#       - an empty command string against `shifted_copy rw` (the image rewritten with a 3-byte
#         shift through a 4 MiB buffer: every byte behind it moves off its page alignment, as when
#         a grown file moves every file behind it);
#       - the standard flags against `cp`, with the run's peak memory;
#       - the same with --log --report against `cp`;
#       - the same with every later file moved (|animation_smash 1.5|) against `cp`;
#       - the standard flags with the progress bar shown, against `cp`.
#     shifted_copy is built from SHIFTED_COPY_SOURCE (default ../shared/bench/shifted_copy.c beside
#     the repository); without it that comparison is skipped.
#     The load average is printed before and after. Above MAX_LOAD (default 1: anything else
#     running beside) the machine is loaded and the figures say little: they are printed, marked
#     "busy", with no verdict, never a pass.
#     With --warm, each comparison is taken a second time with memory pre-touched before every
#     command (twice the image's length written and let go, so that the pages the run and the copy
#     take were in use just before: a virtual machine that returns freed pages to its host makes
#     fresh ones slow), and both sets are printed one after the other.
#  2. The source's fingerprint: xxh128sum over the full image alone (what a separate pass would
#     cost) beside the standard run, which takes the fingerprint as the bytes pass.
#  3. The system calls of one standard run (strace, when installed): how many calls write the image.
#  4. The instruction count of one run on the small sample (callgrind), empty and standard, with
#     the share of XXH3 (the source fingerprint) and the top five functions of the standard run.
#     Valid on a busy machine too.
#  5. On a loop-mounted XFS with reflink: the run's time and the blocks it newly allocates, beside
#     `cp --reflink`'s. Only ranges that keep their place within a block can be shared; the grown
#     executable moves every later file of the sample by a few bytes, so most of the image is
#     copied. Skipped with a message where XFS cannot be made or mounted.
# Usage: generation_speed.sh [--warm]
# Exits 1 when a target of the timings (1.) is missed, 2 when the machine was too busy to judge. Installs
# valgrind and xfsprogs when they are missing and it may. BUILD_DIR picks the build (default
# build); BENCH_DIR where the images go (/tmp; about 5 GB while it runs, removed at the end).
set -euo pipefail
source "$(dirname "$0")/build_tools.sh"
disc_capacity=1459978240
pairs="${PAIRS:-7}"
shifted_source="${SHIFTED_COPY_SOURCE:-$root/../shared/bench/shifted_copy.c}"
max_kilobytes=$((64 * 1024))
max_load="${MAX_LOAD:-1}"
warm=""
case "${1:-}" in
  --warm) warm=1 ;;
  "") ;;
  *) echo "usage: $0 [--warm]" >&2; exit 1 ;;
esac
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
shifted=""
if [ -r "$shifted_source" ] && cc -O2 -o "$work/shifted_copy" "$shifted_source" 2>"$work/cc.txt"; then
  shifted="$work/shifted_copy"
fi

cores=$(nproc)
load() { cut -d' ' -f1 /proc/loadavg; }
busy() { awk -v l="$1" -v m="$max_load" 'BEGIN { exit !(l > m) }'; }
# Twice the image's length (at most half the memory available) written and let go.
touch_bytes=$(awk -v i="$disc_capacity" '/^MemAvailable:/ { a = $2 * 512; printf "%.0f\n", (2 * i < a) ? 2 * i : a }' /proc/meminfo)
warm_now=""
pretouch() { [ -z "$warm_now" ] || python3 -c 'import sys; bytearray(b"\x01") * int(sys.argv[1])' "$touch_bytes"; }

# timed FILE COMMAND...: runs it in the current folder and appends "wall user+system peak_kb
# page_faults" to FILE.
timed() {
  local file=$1 start end
  shift
  pretouch
  start=$EPOCHREALTIME
  /usr/bin/time -f "%U %S %M %R" -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt"
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" '{ printf "%.4f %.2f %d %d\n", e - s, $1 + $2, $3, $4 }' "$work/time.txt" >>"$file"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# figure LABEL FORMAT VALUE LIMIT: prints the figure beside its target, pass or FAIL (or busy, and
# no verdict, when the machine was loaded while it was taken), and remembers a failure.
verdict=0
busy_now=""
busy_seen=""
figure() {
  local mark=pass
  awk -v v="$3" -v l="$4" 'BEGIN { exit !(v <= l) }' || mark=FAIL
  if [ -n "$busy_now" ]; then
    mark=busy
  elif [ "$mark" = FAIL ]; then
    verdict=1
  fi
  printf "  %-22s $2   target <= $2   %s\n" "$1" "$3" "$4" "$mark"
}

# compare NAME WALL_LIMIT CPU_LIMIT REFERENCE RUN...: PAIRS alternating pairs of the run (in the
# full folder, writing out.iso) and REFERENCE (a command line copying melee.iso to copy.iso);
# prints the figures and the run's peak memory.
compare() {
  local name=$1 max_wall=$2 max_cpu=$3 reference=$4 before after
  shift 4
  : >"$work/run.txt"
  : >"$work/ref.txt"
  before=$(load)
  cd "$work/full"
  for _ in $(seq "$pairs"); do
    rm -f out.iso copy.iso
    timed "$work/run.txt" "$@"
    rm -f out.iso out.json out.html copy.iso
    # shellcheck disable=SC2086  # the reference is a command line
    timed "$work/ref.txt" $reference
  done
  rm -f out.iso copy.iso
  cd "$work"
  after=$(load)
  busy_now=""
  if busy "$before" || busy "$after"; then busy_now=1 busy_seen=1; fi
  paste -d' ' run.txt ref.txt >pairs.txt
  local wall cpu peak
  wall=$(awk '{ print $1 / ($5 > 0 ? $5 : 0.0001) }' pairs.txt | median)
  cpu=$(awk '{ print $2 / ($6 > 0 ? $6 : 0.01) }' pairs.txt | median)
  peak=$(awk '$3 > m { m = $3 } END { print m }' run.txt)
  printf '\n%s%s (%d pairs; load average %s before, %s after, %d cores)\n' "$name" "${warm_now:+, memory pre-touched}" \
    "$pairs" "$before" "$after" "$cores"
  printf '  medians: run %.2f s wall, %.2f s cpu, %.0f page faults; %s %.2f s wall, %.2f s cpu, %.0f page faults\n' \
    "$(awk '{ print $1 }' run.txt | median)" "$(awk '{ print $2 }' run.txt | median)" "$(awk '{ print $4 }' run.txt | median)" \
    "$(basename "${reference%% *}")" \
    "$(awk '{ print $1 }' ref.txt | median)" "$(awk '{ print $2 }' ref.txt | median)" "$(awk '{ print $4 }' ref.txt | median)"
  figure "wall ratio" "%6.2f" "$wall" "$max_wall"
  figure "cpu ratio" "%6.2f" "$cpu" "$max_cpu"
  figure "peak memory (KB)" "%6d" "$peak" "$max_kilobytes"
}

comparisons() {
  printf 'image %d bytes, standard commands: %s\n' "$disc_capacity" "$standard"
  if [ -n "$shifted" ]; then
    compare "empty commands against shifted_copy rw" 1.0 1.5 "$shifted melee.iso copy.iso rw" \
      "$pebblestorm" melee.iso out.iso bench ""
  else
    printf '\nempty commands against shifted_copy rw: skipped, cannot build %s\n' "$shifted_source"
  fi
  compare "standard flags, colours and music, against cp" 1.0 1.5 "cp melee.iso copy.iso" \
    "$pebblestorm" melee.iso out.iso bench "$standard"
  compare "the same with --log --report, against cp" 1.3 1.5 "cp melee.iso copy.iso" \
    "$pebblestorm" --log --report melee.iso out.iso bench "$standard"
  compare "the same with |animation_smash 1.5|, against cp" 1.2 1.5 "cp melee.iso copy.iso" \
    "$pebblestorm" melee.iso out.iso bench "$standard |animation_smash 1.5|"
  compare "standard flags with the progress bar, against cp" 1.2 1.5 "cp melee.iso copy.iso" \
    "$pebblestorm" --progress melee.iso out.iso bench "$standard"
}

speed_part() {
  comparisons
  if [ -n "$warm" ]; then
    warm_now=1
    comparisons
    warm_now=""
  fi
}

# What the source's fingerprint would cost as a pass of its own (xxh128sum over the full image,
# from the page cache), beside the standard run that takes it as the bytes pass.
fingerprint_part() {
  printf '\nsource fingerprint (XXH3-128 over every byte of the %d-byte source)\n' "$disc_capacity"
  if ! command -v xxh128sum >/dev/null; then
    echo "  skipped: xxh128sum (xxhash) is not installed"
    return
  fi
  : >"$work/xxh.txt"
  : >"$work/run.txt"
  cd "$work/full"
  for _ in $(seq "$pairs"); do
    timed "$work/xxh.txt" xxh128sum melee.iso
    timed "$work/run.txt" "$pebblestorm" melee.iso out.iso bench "$standard"
    rm -f out.iso
  done
  cd "$work"
  printf '  medians: xxh128sum alone %.3f s wall; the standard run, fingerprint included, %.2f s wall\n' \
    "$(awk '{ print $1 }' xxh.txt | median)" "$(awk '{ print $1 }' run.txt | median)"
}

system_calls() {
  printf '\nsystem calls of one standard run\n'
  if ! command -v strace >/dev/null; then
    echo "  skipped: strace is not installed"
    return
  fi
  (cd "$work/full" && strace -f -c -o "$work/strace.txt" "$pebblestorm" melee.iso out.iso bench "$standard" >/dev/null)
  rm -f "$work/full/out.iso"
  awk '$NF ~ /^(write|copy_file_range|pread64|read|ioctl)$/ { printf "  %-16s %8d calls %10.3f s\n", $NF, $4, $2 }' \
    "$work/strace.txt"
}

instruction_count() {
  printf '\ninstruction count, one run on the small sample (%s bytes)\n' "$(stat -c %s "$work/small/melee.iso")"
  if ! have valgrind valgrind || ! command -v callgrind_annotate >/dev/null; then
    echo "  skipped: valgrind is not installed and cannot be"
    return
  fi
  local label commands
  for label in empty standard; do
    commands=""
    [ "$label" = standard ] && commands=$standard
    (cd "$work/small" && valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
      "$pebblestorm" melee.iso out.iso bench "$commands" >/dev/null 2>"$work/valgrind.txt")
    callgrind_annotate "$work/callgrind.out" 2>/dev/null >"$work/annotate.txt"
    awk -v label="$label" '/PROGRAM TOTALS/ { gsub(",", "", $1); printf "  %-12s %15d instructions\n", label, $1 }' \
      "$work/annotate.txt"
  done
  # The source's fingerprint is taken as the bytes pass: its whole cost is XXH3's own instructions.
  awk '/PROGRAM TOTALS/ { gsub(",", "", $1); total = $1 }
       /XXH/ { gsub(",", "", $1); xxh += $1 }
       END { printf "  %-12s %15d instructions in XXH3 (the source fingerprint), %.2f%% of the run\n", "", xxh, total ? 100 * xxh / total : 0 }' \
    "$work/annotate.txt"
  echo "  top five functions of the standard run:"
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

speed_part
fingerprint_part
system_calls
instruction_count
reflink_part
if [ -n "$busy_seen" ]; then
  printf '\nmachine busy: figures not valid (load average above %s while they were taken)\n' "$max_load"
  exit 2
fi
exit "$verdict"
