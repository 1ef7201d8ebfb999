#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Sets the targets of assets/levels.csv from sampled scores of the greedy player.

  python3 tools/level_tuning/greedy_campaign.py BUILD/clusterpop --sample --runs 600 --levels N --json S.json
  python3 tools/level_tuning/tune_targets.py S.json [--csv assets/levels.csv] [--write]

Targets are cumulative: the banked score carries over, so a player arrives at a level with a
carry (banked minus the previous target) that makes it easier. Level by level, a crowd of
players with their carries is pushed through: the increment of a dealt level is chosen so that
the share of attempts won (retrying by the revival until won) is the aimed rate, falling from
95% at level 1 to about 50% at level 30; it is capped so that a player with no carry at all
still wins at least one deal in four. A designed level (fixed colours) asks for 95% of the
points its full clear gives, so it is won by anyone who pops every group.
"""
import argparse
import bisect
import json
import random

FIRST_TARGET = 750  # level 1: three of every four deals of four colours make it at once
MIN_WIN_WITH_NO_CARRY = 0.15


def aimed(level):
    return max(0.45, 0.95 - 0.43 * (level - 1) / 29)


def pass_rate(scores, carries, inc):
    """Share of attempts won when each player retries until won."""
    n = len(scores)
    attempts = 0.0
    for c in carries:
        need = inc - c
        won = n - bisect.bisect_left(scores, need)
        if won == 0:
            return 0.0
        attempts += n / won
    return len(carries) / attempts


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("samples")
    ap.add_argument("--csv", default="assets/levels.csv")
    ap.add_argument("--players", type=int, default=4000)
    ap.add_argument("--write", action="store_true")
    args = ap.parse_args()
    samples = {int(k): sorted(s for _, s in v) for k, v in json.load(open(args.samples)).items()}
    lines = open(args.csv).read().splitlines()
    header, rows = lines[0], [l.split(",") for l in lines[1:] if l and not l.startswith("#")]
    rng = random.Random(7)
    carries = [0] * args.players
    total = 0
    for cells in rows:
        level = int(cells[0])
        s = samples[level]
        designed = cells[2] != "1"
        if designed:
            inc = s[0] // 10 * 10
        elif level == 1:
            inc = FIRST_TARGET
        else:
            lo, hi = 0, s[-1]
            while hi - lo > 5:
                mid = (lo + hi) // 2
                if pass_rate(s, carries, mid) >= aimed(level):
                    lo = mid
                else:
                    hi = mid
            cap = s[int((1 - MIN_WIN_WITH_NO_CARRY) * (len(s) - 1))]
            inc = min(lo, cap) // 10 * 10
        rate = pass_rate(s, carries, inc)
        # Each player's winning deal: a score drawn from those that reach the increment.
        for p, c in enumerate(carries):
            first = bisect.bisect_left(s, inc - c)
            carries[p] = c + s[rng.randrange(first, len(s))] - inc
        total += inc
        cells[1] = str(total)
        carries.sort()
        print("level %2d %-9s increment %5d target %6d  aimed %3.0f%%  expected %3.0f%%  median carry %d"
              % (level, cells[3] or "dealt", inc, total, 100 * (1.0 if designed else aimed(level)),
                 100 * rate, carries[len(carries) // 2]))
    if args.write:
        open(args.csv, "w").write("\n".join([header] + [",".join(c) for c in rows]) + "\n")


if __name__ == "__main__":
    main()
