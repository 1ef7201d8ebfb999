#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A packager's build: configured with BUILD_TESTING=OFF and GoogleTest and Google Benchmark
# made unfindable, in a fresh folder outside the checkout, the game builds and runs; and
# building writes nothing into the checkout (no new file, ignored ones included).
#   build_without_tests.sh BUILD/clusterpop SOURCE_DIR
set -euo pipefail
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# New files, ignored ones included (what a build writing into the source tree leaves); files
# being edited meanwhile are not the build's doing (.ci/run checks the whole status on its
# clean clone).
tree_state() {
    git -C "$src" status --porcelain --ignored --untracked-files=all 2> /dev/null |
        grep -E '^(\?\?|!!) ' | grep -vE '^!! build[^/]*/' || true
}
tree_state > "$work/before.txt"
# Niced, on a few cores: it runs beside the timing-sensitive end-to-end tests.
jobs="${CLUSTERPOP_TEST_JOBS:-3}"
cmake -S "$src" -B "$work/b" --no-warn-unused-cli -DBUILD_TESTING=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configuring without tests failed"; }
if grep -E '^(GTest|benchmark)_DIR:' "$work/b/CMakeCache.txt" | grep -v NOTFOUND; then
    fail "the configuration looked for GoogleTest or Google Benchmark"
fi
nice -n 19 cmake --build "$work/b" -j"$jobs" > "$work/build.log" 2>&1 || { tail -40 "$work/build.log"; fail "the game did not build without the tests"; }
[ -x "$work/b/clusterpop" ] || fail "no game was built"
[ ! -e "$work/b/clusterpop_tests" ] || fail "the tests were built with BUILD_TESTING=OFF"
"$work/b/clusterpop" --help > /dev/null || fail "the game built without tests does not run"
out=$(printf 'frames 120\ndump\nquit\n' | "$work/b/clusterpop" --headless --assets "$src/assets" --script - --data-dir "$work/data")
grep -q '"PanelMain":"shown"' <<< "$out" || fail "the game built without tests shows no menu: $out"
tree_state > "$work/after.txt"
diff "$work/before.txt" "$work/after.txt" > "$work/diff.txt" ||
    fail "building changed the checkout: $(cat "$work/diff.txt")"
echo "ok   built without GoogleTest and Google Benchmark; the checkout is unchanged"
