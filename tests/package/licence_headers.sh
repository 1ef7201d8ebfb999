#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source file of the checkout names its licence in its first lines (the copyright file
# relies on it): C++, JavaScript, shell, Python, CMake and the Makefile.
#   licence_headers.sh BUILD/clusterpop SOURCE_DIR
set -euo pipefail
src="$2"
if ! git -C "$src" rev-parse --git-dir > /dev/null 2>&1; then
    echo "SKIP: $src is not a git checkout"
    exit 0
fi
missing=$(git -C "$src" ls-files -z -- '*.cpp' '*.h' '*.js' '*.mjs' '*.py' '*.sh' '*CMakeLists.txt' \
    Makefile .ci/run web/index.html | while IFS= read -r -d '' f; do
    [ -f "$src/$f" ] || continue
    head -n 3 "$src/$f" | grep -q 'SPDX-License-Identifier: MIT' || echo "$f"
done)
if [ -n "$missing" ]; then
    echo "FAIL: these source files lack the line 'SPDX-License-Identifier: MIT' at the top:"
    echo "$missing"
    exit 1
fi
echo "ok   $(git -C "$src" ls-files -- '*.cpp' '*.h' '*.js' '*.mjs' '*.py' '*.sh' | wc -l) source files carry the SPDX line"
