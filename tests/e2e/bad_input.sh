#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Input the game cannot honour, one case a row: each ends at once with its status and a line
# that says what is wrong, quoting a bounded, printable part of the input.
#   headless rows:  NAME | STATUS | WHAT STDERR MUST SAY | SCRIPT (printf %b) | OPTIONS...
#   windowed rows (under Xvfb, when it is installed): a screenshot the game could not save.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d)
cleanup() {
    stop_xvfb 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
failures=0

# check NAME STATUS WANT RC ERRFILE: the status, the line, at most 400 bytes and valid UTF-8.
check() {
    local name="$1" status="$2" want="$3" rc="$4" errfile="$5"
    if [ "$rc" -ne "$status" ]; then
        echo "FAIL $name: exit $rc, not $status: $(head -c 300 "$errfile")"; failures=$((failures + 1)); return
    fi
    if ! grep -qF -- "$want" "$errfile"; then
        echo "FAIL $name: no '$want' in: $(head -c 300 "$errfile")"; failures=$((failures + 1)); return
    fi
    local size
    size=$(wc -c < "$errfile")
    if [ "$size" -gt 600 ]; then
        echo "FAIL $name: $size bytes on standard error"; failures=$((failures + 1)); return
    fi
    if ! python3 -c 'import sys; t = open(sys.argv[1], "rb").read().decode("utf-8"); assert all(c >= " " or c == "\n" for c in t)' "$errfile" 2> /dev/null; then
        echo "FAIL $name: standard error holds raw bytes: $(od -c "$errfile" | head -3)"; failures=$((failures + 1)); return
    fi
    echo "ok   $name"
}

headless() {  # headless NAME STATUS WANT SCRIPT [OPTIONS...]
    local name="$1" status="$2" want="$3" script="$4"; shift 4
    printf '%b' "$script" > "$work/script.txt"
    set +e
    timeout 30 "$bin" --headless --assets "$src/assets" --data-dir "$work/data" \
        --scene Scenes/Test/Minimal --script "$work/script.txt" "$@" > /dev/null 2> "$work/err.txt"
    local rc=$?
    set -e
    check "$name" "$status" "$want" "$rc" "$work/err.txt"
}

headless "hexadecimal seconds" 2 "script line 2: seconds needs" 'frames 1\nseconds 0x10\n'
headless "a tap past the largest float" 2 "script line 1: tap needs X and Y" 'tap 1e39 0\n'
headless "raw bytes in a command" 2 "unknown command 'fr\\xFFames'" 'fr\xffames 1\n'
headless "a leading space in --window" 2 "--window needs WIDTHxHEIGHT" 'quit\n' --window ' 540x960'
headless "a sign in --window" 2 "--window needs WIDTHxHEIGHT" 'quit\n' --window '540x+960'
headless "a space inside --window" 2 "--window needs WIDTHxHEIGHT" 'quit\n' --window '540x 960'

# A line of a megabyte, and a device that never ends a line, are refused at 64 KiB.
head -c 1048576 /dev/zero | tr '\0' 'a' > "$work/long.txt"
set +e
timeout 30 "$bin" --headless --assets "$src/assets" --data-dir "$work/data" --scene Scenes/Test/Minimal \
    --script "$work/long.txt" > /dev/null 2> "$work/err.txt"
rc=$?
set -e
check "a line of a megabyte" 2 "script line 1: longer than 65536 bytes; it starts 'aaaa" "$rc" "$work/err.txt"
set +e
timeout 30 "$bin" --headless --assets "$src/assets" --data-dir "$work/data" --scene Scenes/Test/Minimal \
    --script /dev/zero > /dev/null 2> "$work/err.txt"
rc=$?
set -e
check "--script /dev/zero" 2 "script line 1: longer than 65536 bytes; it starts '\\x00\\x00" "$rc" "$work/err.txt"

# A scene that is not JSON: the reason quotes the bad bytes escaped.
mkdir -p "$work/assets/Scenes"
printf '{"name": "\xff\xfe\x1b[2J"' > "$work/assets/Scenes/Broken.json"
set +e
timeout 30 "$bin" --headless --assets "$work/assets" --data-dir "$work/data" --scene Scenes/Broken \
    > /dev/null 2> "$work/err.txt"
rc=$?
set -e
check "a scene of invalid bytes" 1 "is not valid JSON" "$rc" "$work/err.txt"

if ! command -v Xvfb > /dev/null; then
    echo "SKIP (screenshots): Xvfb is not installed"
else
    . "$(dirname "$0")/lib/xvfb.sh"
    start_xvfb "$work" || true
    if [ -z "$display" ]; then
        echo "SKIP (screenshots): Xvfb could not start a display"
    else
        mkdir -p "$work/folder"
        windowed() {  # windowed NAME TARGET WANT
            printf 'frames 2\nscreenshot %s\nframes 2\n' "$2" > "$work/shot.txt"
            set +e
            DISPLAY="$display" SDL_AUDIODRIVER=dummy timeout 60 "$bin" --assets "$src/assets" \
                --data-dir "$work/data" --scene Scenes/Test/Minimal --window 540x960 \
                --script "$work/shot.txt" > /dev/null 2> "$work/err.txt"
            local rc=$?
            set -e
            grep -v '^\[error\] screenshot' "$work/err.txt" > "$work/err2.txt" || true
            check "$1" 2 "$3" "$rc" "$work/err2.txt"
        }
        windowed "a screenshot to a folder" "$work/folder" "script line 2: screenshot '$work/folder' was not saved: it is a folder"
        windowed "a screenshot to a missing folder" "$work/none/shot.png" "script line 2: screenshot '$work/none/shot.png' was not saved: No such file or directory"
        [ -w /dev/full ] && windowed "a screenshot to a full device" /dev/full "script line 2: screenshot '/dev/full' was not saved: No space left on device"
        printf 'frames 2\nscreenshot %s\nquit\n' "$work/ok.png" > "$work/shot.txt"
        DISPLAY="$display" SDL_AUDIODRIVER=dummy timeout 60 "$bin" --assets "$src/assets" \
            --data-dir "$work/data" --scene Scenes/Test/Minimal --window 540x960 --script "$work/shot.txt" \
            > /dev/null 2> "$work/err.txt" || { echo "FAIL a saved screenshot: $(cat "$work/err.txt")"; failures=$((failures + 1)); }
        if [ -s "$work/ok.png" ]; then echo "ok   a saved screenshot"; else
            echo "FAIL a saved screenshot: no file"; failures=$((failures + 1)); fi
    fi
fi

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "bad input ok"
