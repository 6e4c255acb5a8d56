# Sourced by the benches: finds the built programs. BUILD_DIR picks the build (default build).
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
pebblestorm="$build/src/cli/pebblestorm"
sample="$build/tools/sample/pebblestorm-sample"
seeds="$build/src/service/pebblestorm-seeds"

# Checks that the programs and the tools named are there, then makes `$work`, a folder under
# BENCH_DIR (default /tmp) removed when the bench ends, holding in `$work/full` the full-size
# sample: padded to the disc's capacity, with its music folders.
make_full_size_sample() {
  local name=$1
  shift
  for tool in "$pebblestorm" "$sample" "$@"; do
    command -v "$tool" >/dev/null || [ -x "$tool" ] || {
      echo "missing $tool (build first; other tools come from scripts/install-deps.sh)" >&2
      exit 1
    }
  done
  work="$(mktemp -d "${BENCH_DIR:-/tmp}/pebble-$name-XXXXXX")"
  trap 'rm -rf "$work"' EXIT
  "$sample" "$work/full" --pad-to 1459978240 --music >/dev/null
}
