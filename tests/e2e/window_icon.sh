#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game's window carries the game's own icon: under Xvfb the window manager's property
# _NET_WM_ICON holds the 64 x 64 icon the build draws (SDL sets none by itself).
#   window_icon.sh BUILD/clusterpop SOURCE_DIR
set -euo pipefail
bin="$1"
src="$2"
for tool in Xvfb xdotool xprop; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
work=$(mktemp -d)
game_pid=""
. "$src/tests/e2e/lib/xvfb.sh"
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null && wait "$game_pid" 2> /dev/null
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work" || { echo "FAIL: Xvfb could not start a display"; exit 1; }

printf 'frames 1800\nquit\n' > "$work/script.txt"
DISPLAY="$display" SDL_AUDIODRIVER=dummy timeout 120 "$bin" --assets "$src/assets" \
    --data-dir "$work/data" --window 540x960 --script "$work/script.txt" \
    > "$work/out.txt" 2> "$work/err.txt" &
game_pid=$!
win=$(DISPLAY="$display" timeout 30 xdotool search --sync --onlyvisible --name ClusterPop | head -1 || true)
[ -n "$win" ] || { echo "FAIL: the game window did not appear"; cat "$work/err.txt"; exit 1; }
DISPLAY="$display" xprop -id "$win" _NET_WM_ICON > "$work/icon.txt" 2>&1 || true
if ! grep -q 'Icon (64 x 64)' "$work/icon.txt"; then
    echo "FAIL: the window has no 64 x 64 icon: $(head -c 300 "$work/icon.txt")"
    cat "$work/err.txt"
    exit 1
fi
if grep -qi 'window icon' "$work/err.txt"; then
    echo "FAIL: the game reported a problem with its icon: $(grep -i 'window icon' "$work/err.txt")"
    exit 1
fi
echo "ok   the window shows the game's 64 x 64 icon (_NET_WM_ICON)"
