# SPDX-License-Identifier: MIT
"""Drives the headless game through `--script -`: send commands, read each dump as it comes.

Used by the shell's end-to-end scripts; a tiny greedy player taps the first ball that has a
touching ball of its own colour.
"""
import json
import math
import subprocess
import sys
import tempfile

# Balls side by side are about 128 canvas units apart (0.667 world units); diagonal neighbours
# (0.94) do not touch.
TOUCH = 0.75


class Game:
    def __init__(self, binary, assets, data_dir, *extra, headless=True, env=None):
        mode = ["--headless"] if headless else []
        # A file, not a pipe: nothing reads standard error while the game runs.
        self._err = tempfile.TemporaryFile(mode="w+")
        self.p = subprocess.Popen(
            [binary, *mode, "--script", "-", "--assets", assets, "--data-dir", data_dir, *extra],
            env=env,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._err, text=True, bufsize=1)
        self.errors = []

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def dump(self):
        self.send("dump")
        line = self.p.stdout.readline()
        if not line:
            raise RuntimeError("the game ended early: " + self.stderr())
        d = json.loads(line)
        self.errors += [l["text"] for l in d["log"] if l["level"] == "error"]
        return d

    def run(self, *commands):
        for c in commands:
            self.send(c)
        return self.dump()

    def wait_for(self, pred, seconds, what, step=10):
        """Frames of `step` until pred(dump) holds; fails after `seconds` of game time."""
        d = self.dump()
        end = d["time"] + seconds
        while not pred(d):
            if d["time"] > end:
                raise AssertionError("timed out waiting for " + what + ": panels " + json.dumps(d["panels"]))
            d = self.run("frames %d" % step)
        return d

    def quit(self):
        self.send("quit")
        self.p.stdin.close()
        out = self.p.stdout.read()
        rc = self.p.wait(timeout=60)
        if rc != 0:
            raise AssertionError("exit status %d: %s" % (rc, self.stderr()))
        return out

    def stderr(self):
        self._err.seek(0)
        return self._err.read()


def shown(d, panel):
    return d["panels"][panel] == "shown"


def clusters(balls, touch=TOUCH):
    """The groups of two or more balls of one colour touching within `touch` (world units),
    each as sorted indices; Tumble's jar passes its own distance."""
    seen, out = set(), []
    for i in range(len(balls)):
        if i in seen:
            continue
        group, todo = [i], [i]
        seen.add(i)
        while todo:
            a = balls[todo.pop()]
            for j, b in enumerate(balls):
                if j not in seen and b["type"] == a["type"] and \
                        math.hypot(a["x"] - b["x"], a["y"] - b["y"]) < touch:
                    seen.add(j); group.append(j); todo.append(j)
        if len(group) >= 2:
            out.append(sorted(group))
    return out


def playable_ball(d):
    balls = d["balls"]
    for i, a in enumerate(balls):
        for j, b in enumerate(balls):
            if i != j and a["type"] == b["type"] and math.hypot(a["x"] - b["x"], a["y"] - b["y"]) < TOUCH:
                return i
    return None


def play_level(g, limit_seconds=240):
    """Taps clusters until the level's result panel shows; returns (won, dump)."""
    d = g.wait_for(lambda d: d["canPlay"] and d["balls"], 10, "the level to accept taps")
    start = d["time"]
    while True:
        if shown(d, "PanelEnd"):
            return True, d
        if shown(d, "PanelRevival") or shown(d, "PanelAgain"):
            return False, d
        if d["time"] - start > limit_seconds:
            raise AssertionError("the level did not end: " + json.dumps(d["panels"]))
        i = playable_ball(d) if d["canPlay"] else None
        d = g.run("tapball %d" % i, "frames 20") if i is not None else g.run("frames 30")


if __name__ == "__main__":
    sys.exit("import this module")
