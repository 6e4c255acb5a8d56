#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer) and runs each
# for SECONDS_PER_TARGET seconds (default 900) over its saved corpus (fuzz/corpus/<target>) and
# seeds made from the sample builder's working folder and the shipped Data files. Prints per
# target the executions, executions per second, corpus size, coverage and crashes; exits 1 when
# any target crashed (its reproducer is left in build-fuzz/crashes/<target>). Before fuzzing, each
# target runs once over its named regression inputs (fuzz/regressions/<target>/*): inputs that once
# crashed it, kept whatever the corpus becomes.
#   fuzz/run.sh [target...]          fuzz (new inputs go to build-fuzz/corpus/<target>)
#   MERGE=1 fuzz/run.sh              afterwards, replace each saved corpus with the minimized
#                                    merge of it and what was found, kept within SAVED_KB
#                                    (default 32) KiB, smallest first
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${SECONDS_PER_TARGET:-900}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets <"$root/fuzz/targets"

cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null
bash "$root/fuzz/make_seeds.sh" "$build/seeds"

failed=0
printf '%-16s %12s %10s %8s %8s %8s\n' target executions exec/s corpus cov crashes
for target in "${targets[@]}"; do
    work=$build/corpus/$target crashes=$build/crashes/$target log=$build/logs/$target.log
    mkdir -p "$work" "$crashes" "$build/logs" "$root/fuzz/corpus/$target" "$build/seeds/$target"
    # Reads and writes only its own files: the targets that need a path use the temporary folder.
    set +e
    regressions=("$root/fuzz/regressions/$target"/*)
    if [ -e "${regressions[0]}" ] && ! "$build/fuzz_$target" "${regressions[@]}" >"$build/logs/$target.regressions.log" 2>&1; then
        failed=1
        echo "  $target failed on a regression input: see $build/logs/$target.regressions.log" >&2
    fi
    "$build/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$crashes/" "$work" "$root/fuzz/corpus/$target" "$build/seeds/$target" >"$log" 2>&1
    status=$?
    set -e
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    corpus=$(sed -n 's/.* corp: \([0-9]*\/[0-9a-zA-Z]*\).*/\1/p' <<<"$last")
    found=$(find "$crashes" -type f | wc -l)
    printf '%-16s %12s %10s %8s %8s %8s\n' "$target" "${executions:-?}" "${speed:-?}" "${corpus:-?}" "${cov:-?}" "$found"
    if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
        failed=1
        echo "  $target failed (status $status): see $log" >&2
    fi
    if [ "${MERGE:-0}" = 1 ]; then
        # Merged into an empty folder, libFuzzer keeps a small set of inputs that covers all the
        # others cover (plain -merge=1 keeps every input that adds a hit count, hundreds more); the
        # saved corpus is replaced only once that has worked.
        merged=$build/merged/$target kept=$build/kept/$target
        rm -rf "$merged" "$kept" && mkdir -p "$merged" "$kept"
        if ! "$build/fuzz_$target" -set_cover_merge=1 -timeout=10 -rss_limit_mb=2048 "$merged" \
            "$root/fuzz/corpus/$target" "$work" >"$build/logs/$target.merge.log" 2>&1; then
            failed=1
            echo "  $target: merge failed, saved corpus left as it was: see $build/logs/$target.merge.log" >&2
            continue
        fi
        budget=$(( ${SAVED_KB:-32} * 1024 ))
        while read -r bytes file; do
            [ "$bytes" -le "$budget" ] || break
            budget=$(( budget - bytes ))
            mv "$file" "$kept/"
        done < <(find "$merged" -type f -printf '%s %p\n' | sort -n)
        rm -rf "$root/fuzz/corpus/$target" && mv "$kept" "$root/fuzz/corpus/$target"
    fi
done
exit "$failed"
