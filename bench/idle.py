#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""CPU of the windowed game on still screens and while busy, beside a peer desktop game.

Under one Xvfb (540 x 960 window, no sound device): the CPU the game's process uses (user +
system time over wall time, from /proc) while it shows a still main menu, a still level and the
still pause panel, each for --seconds after a settling pause; then CPU per drawn frame while it
plays level 1 to its end (taps every 20 frames), and its peak resident memory. The peers are
small SDL desktop games from Debian's packages (`apt-get install pipewalker ltris`: pipewalker
draws with OpenGL like the game, ltris with SDL's software surfaces), started under the same
Xvfb and measured the same way on their still title screens; one not installed is skipped.

    python3 bench/idle.py BUILD_DIR/clusterpop SOURCE_DIR [--seconds 10] [--peers pipewalker,ltris]
                          [--window WxH] [--json FILE]

--window sets the game's window (540x960 by default; the display is 1080 x 1920), to see how
the cost of a drawn frame grows with the pixels drawn.

A peer may be a path: BUILD_DIR/bench/clusterpop_bench_bare_window is a bare SDL window with the
game's renderer, the floor of what SDL and the OpenGL driver cost by themselves. For each
process the resident memory is also given by mapping (Mesa's LLVM, the Mesa driver, other
libraries, heap), so a peer drawing with the same driver is compared like with like.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

src_default = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(src_default, "tests", "e2e"))
sys.path.insert(0, os.path.join(src_default, "bench"))
from shell_driver import Game, play_level, shown  # noqa: E402
from startup import start_xvfb, stop_xvfb  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def peak_rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def rss_by_mapping(pid):
    """Resident KiB of the process now, grouped: Mesa's LLVM, the Mesa driver, other shared
    libraries, the heap (brk and anonymous mappings) and the rest."""
    groups = {}
    name = None
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            head = line.split()
            if not head:
                continue
            if "-" in head[0] and not head[0].endswith(":"):
                path = head[5] if len(head) > 5 else ""
                base = os.path.basename(path)
                if "LLVM" in base:
                    name = "llvm"
                elif "_dri" in base or "gallium" in base or "mesa" in base.lower() or "GL" in base:
                    name = "mesa+gl"
                elif ".so" in base:
                    name = "other libraries"
                elif path in ("", "[heap]") or path.startswith("[anon"):
                    name = "heap+anonymous"
                elif path == "[stack]":
                    name = "stack"
                else:
                    name = "files: " + base if not path.startswith("[") else path
            elif head[0] == "Rss:" and name:
                groups[name] = groups.get(name, 0) + int(head[1])
    return dict(sorted(groups.items(), key=lambda kv: -kv[1]))


def measure(pid, seconds, wait):
    """Share of one core over `seconds` of wall time; `wait` blocks until they have passed."""
    c0, t0 = cpu_seconds(pid), time.monotonic()
    wait(seconds)
    c1, t1 = cpu_seconds(pid), time.monotonic()
    return 100.0 * (c1 - c0) / (t1 - t0)


def drawn(d):
    return d.get("render", {}).get("drawn")


def game_figures(binary, assets, work, seconds, env, window):
    data = os.path.join(work, "game")
    os.makedirs(data)
    # The first-run guide is done, so the menu is the plain menu.
    subprocess.run(["sqlite3", os.path.join(data, "settings.db"),
                    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, kind TEXT NOT NULL "
                    "CHECK (kind IN ('int', 'float', 'string')), value NOT NULL); "
                    "INSERT INTO entries VALUES ('guideUn', 'int', 2);"], check=True)
    g = Game(binary, assets, data, "--seed", "7", "--window", window, headless=False, env=env)
    out = {}
    still = lambda s: g.run("seconds %g" % s)  # noqa: E731
    g.wait_for(lambda d: shown(d, "PanelMain"), 10, "the main menu")
    g.run("seconds 3")
    out["stillMenuPercentOfACore"] = measure(g.p.pid, seconds, still)
    g.run("click Canvas/PanelsRoot/PanelMain/BtnStart")
    g.wait_for(lambda d: d["canPlay"] and d["balls"], 10, "the level")
    g.run("seconds 3")
    out["stillLevelPercentOfACore"] = measure(g.p.pid, seconds, still)
    g.run("click Canvas/PanelsRoot/PanelGame/Bottom/mBtnPause", "seconds 2")
    out["stillPausePercentOfACore"] = measure(g.p.pid, seconds, still)
    d = g.run("click Canvas/PanelsRoot/PanelPause/card/btnContinue", "seconds 1")
    c0, t0, f0, n0 = cpu_seconds(g.p.pid), time.monotonic(), d["frame"], drawn(d)
    won, d = play_level(g)
    c1, t1 = cpu_seconds(g.p.pid), time.monotonic()
    frames = d["frame"] - f0
    drawn_frames = drawn(d) - n0 if drawn(d) is not None else frames
    out["playLevel"] = {"wallSeconds": t1 - t0, "frames": frames, "drawnFrames": drawn_frames,
                        "cpuSeconds": c1 - c0, "percentOfACore": 100.0 * (c1 - c0) / (t1 - t0),
                        "cpuMsPerDrawnFrame": 1000.0 * (c1 - c0) / max(drawn_frames, 1),
                        "won": won}
    out["peakRssKiB"] = peak_rss_kib(g.p.pid)
    out["rssByMappingKiB"] = rss_by_mapping(g.p.pid)
    g.quit()
    return out


def peer_figures(peer, seconds, env):
    path = shutil.which(peer) or shutil.which(os.path.join("/usr/games", peer))
    if not path:
        return None
    # The peer's name as given; a path (the bare window) is named after its file.
    peer = os.path.basename(peer)
    home = tempfile.mkdtemp()
    p = subprocess.Popen([path], env=dict(env, HOME=home), stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    try:
        time.sleep(4)
        if p.poll() is not None:
            return None
        pct = measure(p.pid, seconds, time.sleep)
        return {"name": peer, "stillTitlePercentOfACore": pct, "peakRssKiB": peak_rss_kib(p.pid),
                "rssByMappingKiB": rss_by_mapping(p.pid)}
    finally:
        p.kill()
        p.wait()
        shutil.rmtree(home, ignore_errors=True)


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        sys.exit(__doc__)
    binary, src = args[0], args[1]
    opt = lambda name, default: args[args.index(name) + 1] if name in args else default  # noqa: E731
    seconds, out = float(opt("--seconds", 10)), opt("--json", None)
    peers = [p for p in opt("--peers", "pipewalker,ltris").split(",") if p]
    window = opt("--window", "540x960")
    work = tempfile.mkdtemp()
    xvfb, display = start_xvfb(work)
    if not xvfb:
        sys.exit("Xvfb is not available")
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    try:
        result = {"game": game_figures(binary, os.path.join(src, "assets"), work, seconds, env, window),
                  "peers": [peer_figures(p, seconds, env) or {"name": p} for p in peers]}
    finally:
        stop_xvfb(xvfb)
        shutil.rmtree(work, ignore_errors=True)
    g = result["game"]
    print("still main menu: %.2f %% of a core; still level: %.2f %%; still pause panel: %.2f %%" %
          (g["stillMenuPercentOfACore"], g["stillLevelPercentOfACore"], g["stillPausePercentOfACore"]))
    pl = g["playLevel"]
    print("playing level 1 (%s): %.1f s, %d frames, %d drawn, %.1f %% of a core, %.2f ms CPU per drawn "
          "frame; peak RSS %d KiB" % ("won" if pl["won"] else "lost", pl["wallSeconds"], pl["frames"],
                                      pl["drawnFrames"], pl["percentOfACore"], pl["cpuMsPerDrawnFrame"],
                                      g["peakRssKiB"]))
    mapping = lambda m: ", ".join("%s %.1f" % (k, v / 1024) for k, v in m.items() if v >= 512)  # noqa: E731
    print("  resident MiB by mapping at the level's end: " + mapping(g["rssByMappingKiB"]))
    for p in result["peers"]:
        if "peakRssKiB" in p:
            print("peer %s, still title: %.2f %% of a core; peak RSS %d KiB (game / peer %.2f)" %
                  (p["name"], p["stillTitlePercentOfACore"], p["peakRssKiB"],
                   g["peakRssKiB"] / p["peakRssKiB"]))
            print("  resident MiB by mapping: " + mapping(p["rssByMappingKiB"]))
        else:
            print("peer %s: not installed or did not start (apt-get install %s)" % (p["name"], p["name"]))
    if out:
        with open(out, "w") as f:
            json.dump(result, f, indent=2)


if __name__ == "__main__":
    main()
