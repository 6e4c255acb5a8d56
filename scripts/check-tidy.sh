#!/usr/bin/env bash
# Fails, naming each finding, when clang-tidy (the checks and naming style in .clang-tidy) finds
# something in the project's own sources under src/ and tools/. Reads the compile commands of
# BUILD_DIR (default build), configuring it first when they are missing; one clang-tidy per core.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
[ -f "$build/compile_commands.json" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The graphic lists are computed at compile time, past clang's default step limit; the build
# passes the same to clang.
run-clang-tidy -p "$build" -j "$(nproc)" -quiet -extra-arg=-fconstexpr-steps=16777216 "$PWD/(src|tools)/" \
    >"$build/tidy.log" 2>&1 || {
    grep -E "(warning|error):" "$build/tidy.log" | sort -u >&2
    echo "clang-tidy found the above (full output in $build/tidy.log)" >&2
    exit 1
}
echo "clang-tidy: nothing found"
