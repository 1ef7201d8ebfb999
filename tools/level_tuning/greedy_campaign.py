#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A greedy player on the real headless game, for tuning and checking the level table.

The player taps the largest cluster on the board (no power-ups) until none of two or more is
left, waits for the result, and then takes the next level, or the revival when the level was
lost (a new deal of the same level, from the same banked score). Each run is one game process
driven through `--script -`; runs go in parallel.

  python3 tools/level_tuning/greedy_campaign.py BUILD/clusterpop --runs 200 [--levels 30]
      [--assets DIR] [--tries 40] [--jobs 6] [--json OUT]

prints, per level, the share of attempts won and the scores reached. `--sample` instead plays
every level once per run with the targets ignored (a copy of the assets whose table asks for
nothing), which gives the raw score of each row's deals for tuning.
"""
import argparse
import json
import math
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor

TOUCH = 0.75  # world units: side by side is 0.667, diagonal 0.943


def clusters(balls):
    """Groups of touching same-coloured balls, as lists of indices into `balls`."""
    cells = {}
    for i, b in enumerate(balls):
        cells.setdefault((round(b["x"] / 0.6667), round(b["y"] / 0.6667)), []).append(i)
    left, out = set(range(len(balls))), []
    while left:
        first = left.pop()
        stack, comp = [first], []
        while stack:
            k = stack.pop()
            comp.append(k)
            cx, cy = round(balls[k]["x"] / 0.6667), round(balls[k]["y"] / 0.6667)
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    for j in cells.get((cx + dx, cy + dy), []):
                        if j in left and balls[j]["type"] == balls[k]["type"] and \
                                math.hypot(balls[j]["x"] - balls[k]["x"], balls[j]["y"] - balls[k]["y"]) < TOUCH:
                            left.discard(j)
                            stack.append(j)
        out.append(comp)
    return out


class Game:
    def __init__(self, binary, assets, data_dir, seed):
        self.p = subprocess.Popen(
            [binary, "--headless", "--script", "-", "--assets", assets, "--data-dir", data_dir,
             "--seed", str(seed)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.errors = []

    def run(self, *commands):
        for c in commands:
            self.p.stdin.write(c + "\n")
        self.p.stdin.write("dump\n")
        self.p.stdin.flush()
        line = self.p.stdout.readline()
        if not line:
            raise RuntimeError("the game ended early (exit %s)" % self.p.poll())
        d = json.loads(line)
        self.errors += [l["text"] for l in d["log"] if l["level"] == "error"]
        return d

    def quit(self):
        try:
            self.p.stdin.write("quit\n")
            self.p.stdin.close()
        except BrokenPipeError:
            pass
        self.p.wait(timeout=60)


def shown(d, panel):
    return d["panels"][panel] == "shown"


def prepare_data(folder, level):
    os.makedirs(folder, exist_ok=True)
    db = sqlite3.connect(os.path.join(folder, "settings.db"))
    db.execute("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, kind TEXT NOT NULL "
               "CHECK (kind IN ('int', 'float', 'string')), value NOT NULL)")
    # No how-to-play sheet, no first-run pointer, silence: the player only plays.
    for key, value in (("guideUn", 2), ("noviceUn", 1), ("musicOnUn", 0), ("vibrateOnUn", 0),
                       ("currLevelUn", level), ("scoreUn", 0)):
        db.execute("INSERT OR REPLACE INTO entries VALUES (?, 'int', ?)", (key, value))
    db.commit()
    db.close()


def play_level(g):
    """Plays the level on screen greedily; returns (won, dump at the result)."""
    d = g.run("frames 10")
    while not d["canPlay"]:
        d = g.run("frames 10")
    while True:
        groups = [c for c in clusters(d["balls"]) if len(c) >= 2]
        if not groups:
            break
        big = max(groups, key=len)
        d = g.run("tapball %d" % big[0], "frames 2")
        while not d["canPlay"]:
            d = g.run("frames 5")
    for _ in range(400):
        if shown(d, "PanelEnd"):
            return True, d
        if shown(d, "PanelRevival"):
            return False, d
        d = g.run("frames 15")
    raise RuntimeError("level %s never ended" % d["level"])


def campaign(args, run):
    """One player from level 1: returns a list of (level, won, score of the attempt)."""
    work = tempfile.mkdtemp(prefix="greedy")
    try:
        prepare_data(work, 0)
        g = Game(args.binary, args.assets, work, 1000 + run)
        d = g.run("frames 10")
        while not shown(d, "PanelMain"):
            d = g.run("frames 10")
        d = g.run("click Canvas/PanelsRoot/PanelMain/BtnStart")
        attempts = []
        tries = 0
        while True:
            level = d["level"]["level"]
            banked = d["player"]["Score"]
            won, d = play_level(g)
            attempts.append((level, won, d["player"]["ScoreTemp"] - banked))
            tries = 0 if won else tries + 1
            if won and level >= args.levels:
                break
            if tries >= args.tries:
                break
            if won:
                d = g.run("click Canvas/PanelsRoot/PanelEnd/card/btnNextLevel")
            else:
                d = g.run("click Canvas/PanelsRoot/PanelRevival/card/btnAds")
        g.quit()
        if g.errors:
            raise RuntimeError("errors in run %d: %s" % (run, g.errors[:3]))
        return attempts
    finally:
        shutil.rmtree(work, ignore_errors=True)


def sampling_assets(assets, work):
    """A copy of the assets whose level table asks for nothing: every attempt is a win."""
    copy = os.path.join(work, "assets")
    shutil.copytree(assets, copy, symlinks=True)
    path = os.path.join(copy, "levels.csv")
    rows = open(path).read().splitlines()
    out = [rows[0]]
    for i, line in enumerate(r for r in rows[1:] if r and not r.startswith("#")):
        cells = line.split(",")
        cells[1] = str(i)  # rising, so the table stays valid, and always reached
        out.append(",".join(cells))
    open(path, "w").write("\n".join(out) + "\n")
    return copy


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    ap.add_argument("--runs", type=int, default=100)
    ap.add_argument("--levels", type=int, default=30)
    ap.add_argument("--tries", type=int, default=40)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--sample", action="store_true")
    ap.add_argument("--json")
    args = ap.parse_args()
    args.assets = os.path.abspath(args.assets)
    work = tempfile.mkdtemp(prefix="greedyassets")
    try:
        if args.sample:
            args.assets = sampling_assets(args.assets, work)
        with ProcessPoolExecutor(args.jobs) as ex:
            results = list(ex.map(campaign, [args] * args.runs, range(args.runs)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    per = {}
    for attempts in results:
        for level, won, score in attempts:
            per.setdefault(level, []).append((won, score))
    if args.json:
        json.dump({str(k): v for k, v in per.items()}, open(args.json, "w"))
    reached_end = sum(1 for a in results if a and a[-1][1] and a[-1][0] >= args.levels)
    print("level  attempts  pass rate  score median [min, max]")
    for level in sorted(per):
        rows = per[level]
        wins = sum(1 for w, _ in rows if w)
        scores = sorted(s for _, s in rows)
        print("%5d  %8d  %8.0f%%  %6d [%d, %d]" % (level, len(rows), 100.0 * wins / len(rows),
                                                 scores[len(scores) // 2], scores[0], scores[-1]))
    print("players who finished level %d: %d of %d" % (args.levels, reached_end, len(results)))


if __name__ == "__main__":
    main()
