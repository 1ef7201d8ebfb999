#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `make bench`: every benchmark of the game, printed and written as JSON under
# BUILD_DIR/bench-out: the physics and audio micro-benchmarks, the scale of a tap and of the
# end-of-level check, the frame cost of a heavy minute of play, and start-up and memory.
#   bash bench/run.sh [BUILD_DIR]
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$src/build}" && pwd)"
out="$build/bench-out"
mkdir -p "$out"
cmake --build "$build" -j"${JOBS:-8}" --target clusterpop clusterpop_bench_physics_audio clusterpop_bench_scale \
    clusterpop_bench_frames > "$out/build.log" 2>&1 || { tail -30 "$out/build.log"; exit 1; }
export CLUSTERPOP_ASSETS="$src/assets"

echo "== physics and audio"
"$build/bench/clusterpop_bench_physics_audio" --benchmark_out="$out/physics_audio.json" \
    --benchmark_out_format=json 2> /dev/null | grep -E '^(BM_|Benchmark|-)'

echo
echo "== scale: one tap on a board of N balls of one colour, one end check on N balls with no move"
"$build/bench/clusterpop_bench_scale" --benchmark_out="$out/scale.json" --benchmark_out_format=json \
    > "$out/scale.txt" 2> /dev/null
python3 - "$out/scale.json" "$out/scale_growth.json" <<'PY'
import json, math, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
units = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
families = {}
for r in runs:
    if r.get("error_occurred"):
        print("  %s: %s" % (r["name"], r.get("error_message")))
        continue
    name, n = r["name"].split("/")[0], int(r["name"].split("/")[1])
    families.setdefault(name, []).append((n, r["cpu_time"] * units[r["time_unit"]]))
summary = {}
print("  %-24s %7s %12s %10s %12s" % ("benchmark", "N", "CPU time", "x N=72", "growth N^k"))
for name, pts in families.items():
    pts.sort()
    rows = []
    for i, (n, t) in enumerate(pts):
        k = math.log(t / pts[i - 1][1]) / math.log(n / pts[i - 1][0]) if i else None
        rows.append({"n": n, "seconds": t, "vsFirst": t / pts[0][1], "exponent": k})
        print("  %-24s %7d %10.3f ms %9.1fx %12s" % (name[3:], n, t * 1e3, t / pts[0][1],
                                                    "-" if k is None else "k = %.2f" % k))
    summary[name] = rows
json.dump(summary, open(sys.argv[2], "w"), indent=2)
PY

echo
echo "== frame cost: a heavy minute of play on the real scene, headless"
"$build/bench/clusterpop_bench_frames" --json "$out/frames.json"
echo "== frame cost: the same minute in Tumble (the pile falls and settles after every pop)"
"$build/bench/clusterpop_bench_frames" --mode tumble --json "$out/frames_tumble.json"

echo
echo "== start-up and memory"
python3 "$src/bench/startup.py" "$build/clusterpop" "$src" --json "$out/startup.json"
echo
echo "JSON in $out: physics_audio.json scale.json scale_growth.json frames.json frames_tumble.json startup.json"
