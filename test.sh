#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless; then builds the whole
# program again with clang under AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test there too (the window tests and the monkey run included), and gives each reader fuzz target
# a short, fixed number of executions. Long fuzz runs: fuzz/run.sh.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# Line tables are all the debug information a test run needs (a crash's stack names its lines);
# full debug information makes every compile and link of the run slower and changes no code.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 600)

# The checked build writes no manual of its own: its tests read the one written above, and its
# manual test draws a few of the figures again.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DOSTREL_SANITIZE=ON -DOSTREL_FUZZ=ON -DOSTREL_WERROR=ON -DOSTREL_MANUAL_FROM="$PWD/build" \
    -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only" >/dev/null
cmake --build build-sanitize -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0

# The fuzz runs go on beside the checked build's tests, whose last long programs leave cores idle.
# A single allocation above 512 MB, a leak or any sanitizer report fails the run.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
fuzz_runs=(FuzzModelText:200 FuzzAdHocBeds:500 FuzzInterimFile:1000 FuzzNumberParse:10000)
pids=()
for entry in "${fuzz_runs[@]}"; do
    target=${entry%%:*}
    mkdir -p "$corpus/$target"
    build-sanitize/"$target" "$corpus/$target" "fuzz/seeds/$target" -runs="${entry##*:}" -seed=1 \
        -max_len=4096 -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=30 -artifact_prefix="$corpus/" \
        >"$corpus/$target.log" 2>&1 &
    pids+=("$!:$target")
done
status=0
(cd build-sanitize && ctest --output-on-failure -j "$jobs" --timeout 900) || status=1
for entry in "${pids[@]}"; do
    if ! wait "${entry%%:*}"; then
        echo "fuzz target ${entry#*:} failed:"
        tail -n 40 "$corpus/${entry#*:}.log"
        status=1
    fi
done
exit $status
