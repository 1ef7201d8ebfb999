#!/usr/bin/env bash
# The headless runner: frames run, a dump is one valid JSON line, a click goes through the event
# system, and script errors end the run with status 2 naming the line.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
run() { "$bin" --headless --assets "$src/assets" --data-dir "$work/data" --scene Scenes/Test/Minimal --script "$@"; }

printf 'frames 60\ndump\nclick Canvas/PanelsRoot/Button\ndump\nclick Canvas/PanelsRoot/Second Button\ndump\n' > "$work/ok.txt"
run "$work/ok.txt" > "$work/out.json"
python3 - "$work/out.json" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
assert len(lines) == 3, lines
first, second, third = lines
assert first["frame"] == 60, first["frame"]
assert abs(first["time"] - 1.0) < 1e-9, first["time"]
for key in ("panels", "texts", "buttons", "log"):
    assert key in first, key
assert first["texts"]["Canvas/PanelsRoot/Title"] == "ClusterPop"
assert "Canvas/PanelsRoot/Clicked" not in first["texts"]
assert second["texts"]["Canvas/PanelsRoot/Clicked"] == "clicked", second["texts"]
assert second["frame"] == 62, "a click is a press and, one frame later, a release"
assert "Canvas/PanelsRoot/Clicked" not in third["texts"], "a path may hold spaces"
assert set(first["panels"].values()) <= {"shown", "hidden", "absent"}
PY

expect_error() {
    local script="$1" want="$2"
    printf '%b' "$script" > "$work/bad.txt"
    set +e
    run "$work/bad.txt" > /dev/null 2> "$work/err.txt"
    local rc=$?
    set -e
    [ "$rc" -eq 2 ] || { echo "expected exit 2 for: $script (got $rc)"; exit 1; }
    grep -q "$want" "$work/err.txt" || { echo "expected '$want' in: $(cat "$work/err.txt")"; exit 1; }
}
expect_error 'frames 2\nfly away\n' 'script line 2: unknown command'
expect_error 'frames x\n' 'script line 1: frames needs'
expect_error '# comment\n\nclick Canvas/Nope\n' 'script line 3: no active object'
expect_error 'tap 1\n' 'tap needs X and Y'
expect_error 'click Canvas/PanelsRoot/Clicked\n' 'no active object'
echo "headless runner ok"
