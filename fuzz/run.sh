#!/usr/bin/env bash
# Runs the reader fuzz targets under AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   fuzz/run.sh [executions] [build-dir] [target...]
#
# executions: per target (default 10000000); 0 runs until stopped. Builds the targets with clang in
# build-dir (default build-fuzz, optimised) unless they are there already. Each target starts from
# its seeds in fuzz/seeds/<target> and keeps what it finds in build-dir/corpus/<target>; a crash,
# a sanitizer report, a leak or a single allocation above 512 MB stops the run and leaves the input
# beside the corpus. Targets run one after another; FUZZ_JOBS=n runs n at a time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
runs=${1:-10000000}
build=${2:-$root/build-fuzz}
shift $(( $# > 2 ? 2 : $# ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(FuzzModelText FuzzAdHocBeds FuzzInterimFile FuzzNumberParse)

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DOSTREL_CORE_ONLY=ON -DOSTREL_SANITIZE=ON -DOSTREL_FUZZ=ON >/dev/null
fi
cmake --build "$build" --target "${targets[@]}" -j "${FUZZ_BUILD_JOBS:-4}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
    local target=$1
    local corpus=$build/corpus/$target
    local crashes=$build/crashes/$target
    mkdir -p "$corpus" "$crashes"
    local limit=()
    [ "$runs" -gt 0 ] && limit=(-runs="$runs")
    "$build/$target" "$corpus" "$here/seeds/$target" "${limit[@]}" -rss_limit_mb=2048 -malloc_limit_mb=512 \
        -max_len=65536 -timeout=30 -print_final_stats=1 -artifact_prefix="$crashes/" \
        >"$build/$target.log" 2>&1 || { echo "$target failed: see $build/$target.log"; return 1; }
    echo "$target: $(grep -E '^stat::number_of_executed_units' "$build/$target.log" | awk '{print $2}') executions"
}

jobs=${FUZZ_JOBS:-1}
status=0
pids=()
for t in "${targets[@]}"; do
    run_one "$t" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then
        wait "${pids[0]}" || status=1
        pids=("${pids[@]:1}")
    fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
