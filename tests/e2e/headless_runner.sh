#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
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
# Counts that do not fit are refused, not wrapped (4294967297 would run one frame) or cut.
expect_error 'frames 4294967297\n' 'script line 1: frames needs a count'
expect_error 'frames 2\nframes 999999999999\n' 'script line 2: frames needs a count'
expect_error 'frames -1\n' 'script line 1: frames needs a count'
expect_error 'frames +5\n' 'script line 1: frames needs a count'
expect_error 'seconds 1e300\n' 'script line 1: seconds needs'
expect_error 'seconds inf\n' 'script line 1: seconds needs'
expect_error 'tapball 4294967297\n' 'script line 1: tapball needs a ball index'
expect_error 'quit now\n' 'script line 1: quit takes no arguments'
expect_error 'frames 1\nscreenshot x.png\n' 'script line 2: screenshot needs the windowed game'

# Options and script files the runner cannot honour: status 2 and a reason.
expect_option_error() {
    local want="$1"; shift
    set +e
    "$bin" --headless --assets "$src/assets" --data-dir "$work/data" --scene Scenes/Test/Minimal \
        "$@" > /dev/null 2> "$work/err.txt"
    local rc=$?
    set -e
    [ "$rc" -eq 2 ] || { echo "expected exit 2 for: $* (got $rc)"; exit 1; }
    grep -q -- "$want" "$work/err.txt" || { echo "expected '$want' in: $(cat "$work/err.txt")"; exit 1; }
}
mkdir -p "$work/folder"
printf 'quit\n' > "$work/quit.txt"
expect_option_error '--seed needs a whole number' --seed -1 --script "$work/quit.txt"
expect_option_error '--seed needs a whole number' --seed ' 7' --script "$work/quit.txt"
expect_option_error '--seed needs a whole number' --seed 18446744073709551616 --script "$work/quit.txt"
expect_option_error "cannot read script '$work/folder': it is a folder" --script "$work/folder"
"$bin" --headless --assets "$src/assets" --data-dir "$work/data" --scene Scenes/Test/Minimal \
    --seed 18446744073709551615 --script "$work/quit.txt" > /dev/null
# Started without a display, the windowed game says so, names the headless mode and stops.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 20 "$bin" \
    --assets "$src/assets" --data-dir "$work/data" > /dev/null 2> "$work/err.txt"
rc=$?
set -e
[ "$rc" -eq 1 ] || { echo "expected exit 1 without a display (got $rc)"; cat "$work/err.txt"; exit 1; }
grep -q "no display was found" "$work/err.txt" || { echo "no 'no display' line: $(cat "$work/err.txt")"; exit 1; }
grep -q -- "--headless" "$work/err.txt" || { echo "the headless mode is not named: $(cat "$work/err.txt")"; exit 1; }

# The first dump's log holds what start-up reported (a store moved aside, an option refused),
# and bytes that are not UTF-8 are written escaped (\xFF), instead of aborting or going out raw.
mkdir -p "$work/bad"
head -c 3000 /dev/urandom > "$work/bad/settings.db"
printf 'frames 2\ndump\nframes 1\ndump\n' > "$work/dump.txt"
"$bin" --headless --assets "$src/assets" --data-dir "$work/bad" --scene Scenes/Test/Minimal \
    --privacy-url $'https://example.com/\xff\xfe' --script "$work/dump.txt" > "$work/out.json" 2> /dev/null
python3 - "$work/out.json" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8") if l.strip()]
assert len(lines) == 2, lines
first = [l["text"] for l in lines[0]["log"]]
assert any("could not be read" in t for t in first), first
bad = [t for t in first if "--privacy-url" in t]
assert bad and "\\xFF\\xFE" in bad[0], first
assert lines[1]["log"] == [], "the second dump holds only lines since the first"
PY
echo "headless runner ok"
