#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Sets the targets of assets/tumble_levels.csv from the three simulated players' scores.

  python3 tools/level_tuning/tumble_targets.py sample-table assets/tumble_levels.csv T.csv
  (a copy of the assets with T.csv as tumble_levels.csv, then)
  build/clusterpop-sim --mode tumble --assets COPY --campaigns 30 --seed 100001 --out S
  python3 tools/level_tuning/tumble_targets.py tune S/attempts.csv assets/tumble_levels.csv [--write]
  build/clusterpop-sim --mode tumble --campaigns 200 --out OUT
  python3 tools/level_tuning/tumble_targets.py check OUT/balance.csv

The sample table asks for nothing (targets 1, 2, 3, ...), so every player plays every row once
per campaign and its scores are the raw points of the row's deals. A level's points depend on
its deal alone, not on the banked score, so players can be pushed through the table by drawing
from those scores. Rows dealt from the same counts of balls (whatever the colours) are one
distribution: their scores are pooled.

Targets are cumulative, so a player arrives at a level with a carry (banked minus the previous
target). A player whose points on average beat a level's increment piles up carry and soon wins
every level; one whose points fall short arrives with little and wins about as often as one
deal clears the increment. Level by level, a crowd of each player (random, greedy, look-ahead)
with their carries is pushed through, and the increment is the one that parts the players
best: the look-ahead's share of attempts won at least MARGIN above the greedy's, the greedy's
as far above the random's as it goes, while the random player still wins at least FLOOR of
its attempts (so that it gets far enough into the table to be measured). A lost level is
replayed up to TRIES times, as the simulator does.

`check` reads a balance.csv of the simulator (on the real table) and counts the levels where the
pass rates are in order: look-ahead at least MARGIN above greedy, greedy above random. It also
gives z, the greedy-random gap over its standard error (two shares of attempts), and the same
over all levels pooled, and fails unless the order holds on at least NEED levels (and, with
--pooled-z, unless it holds over all levels pooled, greedy above random by that z).
"""
import math
import argparse
import bisect
import csv
import random

PLAYERS = ("random", "greedy", "lookahead")
RATES = ("rate0", "rate1", "rate2", "rate3", "rate4")
BALLS = 72  # GameManager::BallsCount: a rate is a share of it


def counts(row):
    """The row's deal as its sorted ball counts: the colours themselves do not play."""
    n = [int(row[r]) * BALLS // 100 for r in RATES]
    return tuple(sorted((c for c in n if c > 0), reverse=True))


def read_table(path):
    with open(path, newline="") as f:
        reader = csv.DictReader(f)
        return reader.fieldnames, list(reader)


def write_table(path, fields, rows):
    with open(path, "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=fields, lineterminator="\n")
        w.writeheader()
        w.writerows(rows)


def sample_table(args):
    fields, rows = read_table(args.table)
    for i, row in enumerate(rows):
        row["target_score"] = str(i + 1)
    write_table(args.out, fields, rows)


def pooled_scores(attempts_csv, rows):
    """Scores by player and deal shape, from a run of the sample table."""
    shape_of = {int(r["level"]): counts(r) for r in rows}
    scores = {}
    with open(attempts_csv, newline="") as f:
        for a in csv.DictReader(f):
            player = a["series"].split("-")[0]
            shape = shape_of.get(int(a["level"]))
            if player in PLAYERS and shape:
                scores.setdefault((player, shape), []).append(int(a["score"]))
    for s in scores.values():
        s.sort()
    return scores


def share_at_least(sorted_scores, t):
    return (len(sorted_scores) - bisect.bisect_left(sorted_scores, t)) / len(sorted_scores)


def crowd_pass_rate(scores, carries, inc, tries):
    """Won attempts over attempts of a crowd, each retrying up to `tries` times."""
    won = attempts = 0.0
    for c in carries:
        miss = 1 - share_at_least(scores, inc - c)
        attempts += sum(miss**k for k in range(tries))
        won += 1 - miss**tries
    return won / attempts if attempts else 0.0


def tune(scores, rows, args):
    rng = random.Random(args.seed)
    carries = {p: [0] * args.crowd for p in PLAYERS}
    total = 0
    out = []
    for row in rows:
        shape = counts(row)
        dist = {p: scores[(p, shape)] for p in PLAYERS}
        lo = min(d[0] for d in dist.values()) // 10 * 10
        hi = max(d[-1] for d in dist.values())
        best = None
        for inc in range(max(10, lo), hi + 10, 10):
            rate = {p: crowd_pass_rate(dist[p], carries[p], inc, args.tries) for p in PLAYERS}
            parted = min(rate["lookahead"] - rate["greedy"] - args.margin,
                         rate["greedy"] - rate["random"])
            # Below the floor the random player drops out of the table: a worse choice
            # than any that keeps it in.
            key = (rate["random"] >= args.floor, parted)
            if best is None or key > best[0]:
                best = (key, inc, rate)
        _, inc, rate = best
        total += inc
        out.append((int(row["level"]), inc, total, rate, {p: len(carries[p]) for p in PLAYERS}))
        for p in PLAYERS:
            kept = []
            for c in carries[p]:
                for _ in range(args.tries):
                    x = dist[p][rng.randrange(len(dist[p]))]
                    if c + x >= inc:
                        kept.append(c + x - inc)
                        break
            carries[p] = kept
    return out


def tune_command(args):
    fields, rows = read_table(args.table)
    scores = pooled_scores(args.attempts, rows)
    missing = {(p, counts(r)) for r in rows for p in PLAYERS} - scores.keys()
    if missing:
        raise SystemExit(f"no sampled scores for {sorted(missing)}")
    print("level   need  target | expected pass: random greedy lookahead | crowd left")
    for level, inc, total, rate, left in tune(scores, rows, args):
        print(f"{level:5d} {inc:6d} {total:7d} |       {rate['random']:6.0%} {rate['greedy']:6.0%} "
              f"{rate['lookahead']:9.0%} | {left['random']:5d} {left['greedy']:5d} "
              f"{left['lookahead']:5d}")
        rows[level - 1]["target_score"] = str(total)
    for (p, shape), s in sorted(scores.items()):
        print(f"{p:9s} {sum(shape):2d} balls {shape}: {len(s)} deals, median {s[len(s) // 2]}")
    if args.write:
        write_table(args.table, fields, rows)
        print(f"wrote {args.table}")


def check_command(args):
    rates = {}
    with open(args.balance, newline="") as f:
        for r in csv.DictReader(f):
            player = r["series"].split("-")[0]
            if player in PLAYERS:
                rates.setdefault(int(r["level"]), {})[player] = (int(r["wins"]), int(r["attempts"]))

    def share(w_a):
        return w_a[0] / w_a[1] if w_a[1] else float("nan")

    def z(g, r):
        pg, pr = share(g), share(r)
        se = math.sqrt(pg * (1 - pg) / g[1] + pr * (1 - pr) / r[1]) if g[1] and r[1] else 0
        return (pg - pr) / se if se else float("nan")

    held = 0
    total = {p: [0, 0] for p in PLAYERS}
    print("level | random greedy lookahead | look-greedy greedy-random    z | order")
    for level in sorted(rates):
        lv = rates[level]
        if any(p not in lv or lv[p][1] == 0 for p in PLAYERS):
            print(f"{level:5d} | a player never reached it")
            continue
        for p in PLAYERS:
            total[p][0] += lv[p][0]
            total[p][1] += lv[p][1]
        r, g, la = (share(lv[p]) for p in PLAYERS)
        ok = la >= g + args.margin and g > r
        held += ok
        print(f"{level:5d} | {r:6.0%} {g:6.0%} {la:9.0%} | {(la - g) * 100:8.0f}pp {(g - r) * 100:10.0f}pp "
              f"{z(lv['greedy'], lv['random']):4.1f} | {'yes' if ok else 'no'}")
    r, g, la = (share(total[p]) for p in PLAYERS)
    print(f"  all | {r:6.0%} {g:6.0%} {la:9.0%} | {(la - g) * 100:8.0f}pp {(g - r) * 100:10.0f}pp "
          f"{z(total['greedy'], total['random']):4.1f} |")
    print(f"in order (look-ahead >= greedy + {args.margin:.0%}, greedy > random) on {held} of "
          f"{len(rates)} levels")
    if held < args.need:
        raise SystemExit(f"fewer than {args.need} levels in order")
    pooled = z(total["greedy"], total["random"])
    if args.pooled_z and not (la >= g + args.margin and pooled >= args.pooled_z):
        raise SystemExit(f"over all levels, not look-ahead >= greedy + {args.margin:.0%} and "
                         f"greedy above random by z >= {args.pooled_z}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    sub = ap.add_subparsers(dest="command", required=True)
    s = sub.add_parser("sample-table", help="the table with targets that ask for nothing")
    s.add_argument("table")
    s.add_argument("out")
    s.set_defaults(run=sample_table)
    t = sub.add_parser("tune", help="targets from a sample run's attempts.csv")
    t.add_argument("attempts")
    t.add_argument("table")
    t.add_argument("--margin", type=float, default=0.12,
                   help="look-ahead's pass rate at least this far above the greedy's")
    t.add_argument("--floor", type=float, default=0.7,
                   help="the random player's pass rate at least this")
    t.add_argument("--tries", type=int, default=3)
    t.add_argument("--crowd", type=int, default=2000, help="players of each kind pushed through")
    t.add_argument("--seed", type=int, default=1)
    t.add_argument("--write", action="store_true", help="write the targets into the table")
    t.set_defaults(run=tune_command)
    c = sub.add_parser("check", help="the order of the players' pass rates in a balance.csv")
    c.add_argument("balance")
    c.add_argument("--margin", type=float, default=0.10)
    c.add_argument("--need", type=int, default=0, help="fail below this many levels in order")
    c.add_argument("--pooled-z", type=float, default=0,
                   help="fail unless, over all levels, greedy beats random by this z")
    c.set_defaults(run=check_command)
    args = ap.parse_args()
    args.run(args)


if __name__ == "__main__":
    main()
