#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The soak: clusterpop-sim plays SOAK_LEVELS (default 10000) levels in one process on the real
# scene, with sound and power-ups, and prints memory, live objects, CPU time per frame and error
# lines per thousand levels; it fails unless the last thousand cost what the first did and no
# error line was logged. Not part of CI (a few minutes; much longer under the sanitizers).
#   bash bench/soak.sh [BUILD_DIR]          e.g. build, or build-asan for AddressSanitizer and UBSan
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$src/build}" && pwd)"
cmake --build "$build" -j"${JOBS:-8}" --target clusterpop-sim > /dev/null
mkdir -p "$build/bench-out"
# Sanitizer reports end the run with a failure status and go to standard error.
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
"$build/clusterpop-sim" --assets "$src/assets" --soak "${SOAK_LEVELS:-10000}" --block "${SOAK_BLOCK:-1000}" \
    --soak-json "$build/bench-out/soak.json"
