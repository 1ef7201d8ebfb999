#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   bash fuzz/run.sh                      every target for $FUZZ_SECONDS (default 60) seconds
#   FUZZ_SECONDS=10 bash fuzz/run.sh csv  one target, briefly
# Environment: FUZZ_BUILD (build folder, default build-fuzz), FUZZ_JOBS (targets run at once,
# default: all of them), FUZZ_CXX (compiler, default clang++).
# Findings land in $FUZZ_BUILD/crashes/<target>/ and the run fails; replay one with
#   $FUZZ_BUILD/fuzz_<target> <file>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="${FUZZ_BUILD:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
cxx="${FUZZ_CXX:-clang++}"
all_targets=(csv levels date settings template)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")
jobs="${FUZZ_JOBS:-${#targets[@]}}"

# libFuzzer comes with clang's runtime libraries (Debian: clang and libclang-rt-<n>-dev).
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' > "$probe/p.cpp"
# `make fuzz` (FUZZ_INSTALL=1) installs them when run as root, like the other make targets do.
if [ "${FUZZ_INSTALL:-0}" = 1 ] && [ "$(id -u)" -eq 0 ] && command -v apt-get > /dev/null &&
    ! "$cxx" -fsanitize=fuzzer,address "$probe/p.cpp" -o "$probe/p" 2> /dev/null; then
    echo "Installing clang and its runtime libraries for libFuzzer"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang libclang-rt-dev > /dev/null ||
        { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang libclang-rt-dev > /dev/null; }
fi
if ! "$cxx" -fsanitize=fuzzer,address "$probe/p.cpp" -o "$probe/p" 2> "$probe/err"; then
    echo "fuzz: $cxx cannot build libFuzzer targets (install clang and libclang-rt-dev):" >&2
    head -3 "$probe/err" >&2
    exit 3
fi

# -O1 with line tables: quick to build (CI builds it each run), fast enough to fuzz, and
# sanitizer reports still name the lines.
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Fuzz \
    -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" > "$build.configure.log" 2>&1 ||
    { cat "$build.configure.log" >&2; exit 1; }
rm -f "$build.configure.log"
build_targets=()
for t in "${targets[@]}"; do build_targets+=(--target "fuzz_$t"); done
cmake --build "$build" -j"${FUZZ_BUILD_JOBS:-8}" "${build_targets[@]}" > "$build/build.log" 2>&1 ||
    { tail -40 "$build/build.log" >&2; exit 1; }

assets="${CLUSTERPOP_ASSETS:-$root/assets}"
# Seeds: the committed ones, plus the real resources each reader is meant for.
seed_dir() {
    local t="$1" out="$build/seeds/$t"
    rm -rf "$out"
    mkdir -p "$out"
    [ -d "$here/corpus/$t" ] && cp "$here/corpus/$t/"* "$out/" 2> /dev/null || true
    case "$t" in
        csv) [ -f "$assets/langs.csv" ] && cp "$assets/langs.csv" "$out/langs.csv" ;;
        levels) [ -f "$assets/levels.csv" ] && cp "$assets/levels.csv" "$out/levels.csv" ;;
        template)
            if [ -d "$assets/Prefabs" ]; then
                find "$assets/Prefabs" -name '*.json' -size -64k | while read -r f; do
                    cp "$f" "$out/$(echo "${f#$assets/}" | tr '/' '_')"
                done
            fi
            ;;
    esac
    echo "$out"
}

# Scratch files (the settings store's fsyncs above all) are much quicker in memory.
scratch="${TMPDIR:-/tmp}"
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm

run_one() {
    local t="$1" corpus="$build/corpus/$t" crashes="$build/crashes/$t" log="$build/logs/$t.log"
    mkdir -p "$corpus" "$crashes" "$build/logs"
    local seeds
    seeds="$(seed_dir "$t")"
    local dict=()
    [ -f "$here/dict/$t.dict" ] && dict=(-dict="$here/dict/$t.dict")
    TMPDIR="$scratch" CLUSTERPOP_ASSETS="$assets" "$build/fuzz_$t" "$corpus" "$seeds" "${dict[@]}" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
        -artifact_prefix="$crashes/" -print_final_stats=1 > "$log" 2>&1
}

echo "fuzzing ${targets[*]} for ${seconds} s each (${jobs} at a time) in $build"
failed=()
pids=()
names=()
start_one() {
    run_one "$1" &
    pids+=($!)
    names+=("$1")
}
wait_all() {
    local i
    for i in "${!pids[@]}"; do
        if wait "${pids[$i]}"; then :; else failed+=("${names[$i]}"); fi
    done
    pids=()
    names=()
}
for t in "${targets[@]}"; do
    start_one "$t"
    [ ${#pids[@]} -ge "$jobs" ] && wait_all
done
wait_all

printf '%-10s %10s %10s %8s  %s\n' target runs exec/s corpus result
for t in "${targets[@]}"; do
    log="$build/logs/$t.log"
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
    rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
    size=$(find "$build/corpus/$t" -type f | wc -l)
    result=ok
    for f in "${failed[@]}"; do [ "$f" = "$t" ] && result="FAILED (see $log)"; done
    printf '%-10s %10s %10s %8s  %s\n' "$t" "${runs:-?}" "${rate:-?}" "$size" "$result"
done
if [ ${#failed[@]} -gt 0 ]; then
    for t in "${failed[@]}"; do
        echo "---- $t: $(ls "$build/crashes/$t" | head -3 | tr '\n' ' ')"
        grep -E -m1 -A12 'ERROR: |runtime error|invariant broken|deadly signal' "$build/logs/$t.log" || tail -20 "$build/logs/$t.log"
    done
    exit 1
fi
