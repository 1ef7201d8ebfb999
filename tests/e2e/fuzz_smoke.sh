#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every libFuzzer target for a few seconds, all at once (fuzz/run.sh), when clang with
# libFuzzer is installed; skipped otherwise. `make fuzz` runs them for longer.
set -euo pipefail
src="$2"
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' > "$probe/p.cpp"
if ! command -v clang++ > /dev/null || ! clang++ -fsanitize=fuzzer,address "$probe/p.cpp" -o "$probe/p" 2> /dev/null; then
    echo "SKIP: clang++ with libFuzzer is not installed (Debian: clang libclang-rt-14-dev)"
    exit 0
fi
FUZZ_BUILD="$PWD/fuzz" FUZZ_SECONDS="${FUZZ_SMOKE_SECONDS:-10}" CLUSTERPOP_ASSETS="$src/assets" bash "$src/fuzz/run.sh"
