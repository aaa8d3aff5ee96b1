#!/usr/bin/env bash
# Runs the reader fuzz targets under AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   fuzz/run.sh [executions] [build-dir] [target...]
#
# executions: per target (default 10000000); 0 runs until stopped. Builds the targets with clang in
# build-dir (default build-fuzz, optimised) unless they are there already. Each target starts from
# its seeds in fuzz/seeds/<target> and keeps what it finds in build-dir/corpus/<target>; a crash,
# a sanitizer report, a leak or a single allocation above 512 MB stops the run and leaves the input
# beside the corpus. Targets run one after another; FUZZ_JOBS=n shares each target's executions
# among n processes on one corpus. FUZZ_MAX_LEN sets the longest input (default 65536 bytes).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
runs=${1:-10000000}
build=$(realpath -m "${2:-$root/build-fuzz}")
shift $(( $# > 2 ? 2 : $# ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(FuzzModelText FuzzAdHocBeds FuzzInterimFile FuzzNumberParse)

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DOSTREL_CORE_ONLY=ON -DOSTREL_SANITIZE=ON -DOSTREL_FUZZ=ON >/dev/null
fi
cmake --build "$build" --target "${targets[@]}" -j "${FUZZ_BUILD_JOBS:-4}"

export QT_QPA_PLATFORM=offscreen
# A smaller quarantine than the default keeps long runs fast and their memory low.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0:quarantine_size_mb=32}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

jobs=${FUZZ_JOBS:-1}

run_one() {
    local target=$1
    local corpus=$build/corpus/$target
    local crashes=$build/crashes/$target
    mkdir -p "$corpus" "$crashes"
    local limit=()
    [ "$runs" -gt 0 ] && limit=(-runs="$(( (runs + jobs - 1) / jobs ))")
    local parallel=()
    [ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs" -reload=1)
    rm -f "$build"/fuzz-*.log
    (cd "$build" && "./$target" "$corpus" "$here/seeds/$target" "${limit[@]}" "${parallel[@]}" \
        -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len="${FUZZ_MAX_LEN:-65536}" -timeout=30 \
        -print_final_stats=1 -artifact_prefix="$crashes/" >"$build/$target.log" 2>&1) \
        || { echo "$target failed: see $build/$target.log"; return 1; }
    # With several processes the log holds each one's, and the executions are their sum.
    if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|fuzz check failed' "$build/$target.log"; then
        echo "$target failed: see $build/$target.log"
        return 1
    fi
    echo "$target: $(grep -E '^stat::number_of_executed_units' "$build/$target.log" | awk '{n += $2} END {print n}') executions"
}

status=0
for t in "${targets[@]}"; do
    run_one "$t" || status=1
done
exit $status
