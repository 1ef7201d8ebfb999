#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Start-up and memory of the real game.

Start-up: process start to the first rendered frame, under Xvfb (window) and headless, as the
median of several runs. The game is driven through `--script -`: its first command renders one
frame and the dump that follows arrives when that frame is done.
Memory: peak resident memory (VmHWM) of the windowed game while it plays a level, and of the
headless game playing the same way.

    python3 bench/startup.py BUILD_DIR/clusterpop SOURCE_DIR [--runs 9] [--json FILE]
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

src_default = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(src_default, "tests", "e2e"))
from shell_driver import Game, play_level, shown  # noqa: E402


def stop_xvfb(p):
    """Asks the server to stop, so it removes its lock file and socket; a server killed outright
    leaves them behind, and after sixty runs no display number would be free."""
    p.terminate()
    try:
        p.wait(timeout=10)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()


def start_xvfb(work):
    if not shutil.which("Xvfb"):
        return None, None
    for n in range(200, 260):
        if os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
            continue
        p = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "1080x1920x24", "-nolisten", "tcp"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X%d" % n):
                return p, ":%d" % n
            if p.poll() is not None:
                break
            time.sleep(0.05)
        p.kill()
        p.wait()
    return None, None


def first_frame_seconds(binary, assets, data, headless, env):
    mode = ["--headless"] if headless else []
    t0 = time.monotonic()
    p = subprocess.Popen([binary, *mode, "--script", "-", "--assets", assets, "--data-dir", data],
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True, bufsize=1, env=env)
    p.stdin.write("frames 1\ndump\n")
    p.stdin.flush()
    line = p.stdout.readline()
    t1 = time.monotonic()
    p.stdin.write("quit\n")
    p.stdin.close()
    p.wait(timeout=30)
    if not line:
        raise RuntimeError("no dump from the game")
    return t1 - t0


def peak_rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def play_one_level(binary, assets, data, headless, env):
    g = Game(binary, assets, data, headless=headless, env=env)
    g.wait_for(lambda d: shown(d, "PanelMain"), 10, "the main menu")
    g.run("click Canvas/PanelsRoot/PanelMain/BtnStart")
    won, _ = play_level(g)
    peak = peak_rss_kib(g.p.pid)
    g.quit()
    return peak, won


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        sys.exit(__doc__)
    binary, src = args[0], args[1]
    runs, out = 9, None
    if "--runs" in args:
        runs = int(args[args.index("--runs") + 1])
    if "--json" in args:
        out = args[args.index("--json") + 1]
    assets = os.path.join(src, "assets")
    work = tempfile.mkdtemp()
    xvfb, display = start_xvfb(work)
    result = {"runs": runs}
    try:
        for name, headless in (("headless", True), ("window", False)):
            if not headless and not display:
                print("start-up (window): skipped, Xvfb is not available")
                continue
            env = dict(os.environ)
            if not headless:
                env.update(DISPLAY=display, SDL_AUDIODRIVER="dummy")
            times = []
            for r in range(runs):
                data = os.path.join(work, "%s-%d" % (name, r))
                os.makedirs(data)
                times.append(first_frame_seconds(binary, assets, data, headless, env))
            data = os.path.join(work, "%s-play" % name)
            os.makedirs(data)
            subprocess.run(["sqlite3", os.path.join(data, "settings.db"),
                            "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, kind TEXT NOT NULL "
                            "CHECK (kind IN ('int', 'float', 'string')), value NOT NULL); "
                            "INSERT INTO entries VALUES ('guideUn', 'int', 2);"], check=True)
            peak, won = play_one_level(binary, assets, data, headless, env)
            result[name] = {"firstFrameMs": {"median": 1000 * statistics.median(times),
                                             "min": 1000 * min(times), "max": 1000 * max(times)},
                            "peakRssKiBPlayingALevel": peak}
            print("start-up (%s): first frame %.0f ms median of %d (%.0f-%.0f ms); peak RSS %d KiB "
                  "playing level 1 (%s)" % (name, 1000 * statistics.median(times), runs, 1000 * min(times),
                                            1000 * max(times), peak, "won" if won else "lost"))
    finally:
        if xvfb:
            stop_xvfb(xvfb)
        shutil.rmtree(work, ignore_errors=True)
    if out:
        with open(out, "w") as f:
            json.dump(result, f, indent=2)


if __name__ == "__main__":
    main()
