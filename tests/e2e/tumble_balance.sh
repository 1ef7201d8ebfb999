#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Tumble's shipped table parts the players: on its first levels, played by the simulator with
# fixed seeds, the look-ahead player passes at least 10 points more often than the greedy one,
# and the greedy one more often than the random one, on most levels and over all of them
# pooled (greedy above random by at least two standard errors). The full table is checked the
# same way, with more campaigns, by the command in docs/quality.md.
set -euo pipefail
bin="$1"; src="$2"
sim="$(dirname "$bin")/clusterpop-sim"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

"$sim" --mode tumble --assets "$src/assets" --campaigns 60 --levels 8 --seed 1 --jobs 4 \
    --out "$work" >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
python3 "$src/tools/level_tuning/tumble_targets.py" check "$work/balance.csv" \
    --margin 0.10 --need 5 --pooled-z 2
