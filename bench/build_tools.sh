# Sourced by the benches: finds the built programs. BUILD_DIR picks the build (default build).
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
pebblestorm="$build/src/cli/pebblestorm"
sample="$build/tools/sample/pebblestorm-sample"
seeds="$build/src/service/pebblestorm-seeds"
