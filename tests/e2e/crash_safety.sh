#!/usr/bin/env bash
# The real game killed with SIGKILL at random moments of a scripted run, many times, and
# restarted on the same data folder: the store always opens, and the level and banked score in
# it are the last ones the game had written.
#
# Each cycle plays a run twice from the same store and seed. The first, on a copy of the data
# folder, is the reference: a driver taps clusters and presses the panels' buttons, with a dump
# after every step, and records the commands. The second replays those commands on the real
# folder and is killed at a random step; its last complete dump says how far it got, so the
# store must hold the level and score of that step or of the next one (or one of the two
# writes between them). Half the kills aim at a step that changes the level or the score.
# The next cycle starts the game on the killed folder.
#   CRASH_SECONDS (default 40) bounds the cycles' total time; CRASH_CYCLES (default 60) their number.
set -euo pipefail
bin="$1"; src="$2"
command -v sqlite3 > /dev/null || { echo "SKIP: the sqlite3 command is not installed"; exit 0; }
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 0; }
[ -f "$src/assets/Scenes/Main.json" ] || { echo "SKIP: no main scene yet"; exit 0; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

python3 - "$bin" "$src/assets" "$work" <<'PY'
import json, math, os, random, shutil, signal, subprocess, sys, time

binary, assets, work = sys.argv[1:4]
data = os.path.join(work, "data")
budget = float(os.environ.get("CRASH_SECONDS", "40"))
max_cycles = int(os.environ.get("CRASH_CYCLES", "60"))
rng = random.Random(int(os.environ.get("CRASH_SEED", "1")))
TOUCH = 0.75  # side by side is 0.667 world units, diagonal 0.943
P = "Canvas/PanelsRoot/"
SCHEMA = ("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, kind TEXT NOT NULL "
          "CHECK (kind IN ('int', 'float', 'string')), value NOT NULL);")


def sql(folder, query):
    r = subprocess.run(["sqlite3", os.path.join(folder, "settings.db"), query],
                       capture_output=True, text=True, timeout=30)
    if r.returncode != 0:
        raise AssertionError("sqlite3 failed on %s: %s" % (folder, r.stderr))
    return r.stdout.strip()


def stored(folder):
    if sql(folder, "PRAGMA integrity_check;") != "ok":
        raise AssertionError("the store is damaged")
    def value(key):
        v = sql(folder, "SELECT value FROM entries WHERE key = '%s';" % key)
        return int(v) if v else 0
    return (value("currLevelUn"), value("scoreUn"))


def state(d):
    return (d["player"]["CurrLevel"], d["player"]["Score"])


def shown(d, panel):
    return d["panels"][panel] == "shown"


def biggest_cluster_ball(balls):
    best, best_size, seen = None, 1, set()
    for i in range(len(balls)):
        if i in seen:
            continue
        comp, stack = [i], [i]
        seen.add(i)
        while stack:
            k = stack.pop()
            for j in range(len(balls)):
                if j not in seen and balls[j]["type"] == balls[k]["type"] and \
                        math.hypot(balls[j]["x"] - balls[k]["x"], balls[j]["y"] - balls[k]["y"]) < TOUCH:
                    seen.add(j)
                    comp.append(j)
                    stack.append(j)
        if len(comp) > best_size:
            best, best_size = min(comp), len(comp)
    return best


def reference(folder, seed, steps):
    """Plays `steps` steps with a dump after each; returns (commands, dumps)."""
    p = subprocess.Popen([binary, "--headless", "--script", "-", "--assets", assets, "--data-dir", folder,
                          "--seed", str(seed)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, bufsize=1)
    commands, dumps, losses = ["network on"], [], 0

    def step(cmd):
        commands.append(cmd)
        p.stdin.write(cmd + "\ndump\n")
        p.stdin.flush()
        line = p.stdout.readline()
        if not line:
            raise AssertionError("the reference run ended early at step %d" % len(dumps))
        dumps.append(json.loads(line))
        return dumps[-1]

    p.stdin.write("network on\n")
    d = step("frames 1")
    for _ in range(steps):
        if shown(d, "PanelMain"):
            d = step("click " + P + "PanelMain/BtnStart")
        elif shown(d, "PanelGuide"):
            d = step("click " + P + "PanelGuide/card/close")
        elif shown(d, "PanelEnd"):
            d = step("click " + P + "PanelEnd/card/btnNextLevel")
        elif shown(d, "PanelRevival"):
            losses += 1
            d = step("click " + P + "PanelRevival/card/" + ("btnAds" if losses % 2 else "btnSkip"))
        elif shown(d, "PanelAgain"):
            d = step("click " + P + "PanelAgain/card/restart")
        else:
            i = biggest_cluster_ball(d["balls"]) if d["canPlay"] else None
            d = step("tapball %d" % i if i is not None else "frames 6")
    p.stdin.write("quit\n")
    p.stdin.close()
    if p.wait(timeout=60) != 0:
        raise AssertionError("the reference run exited with %d" % p.returncode)
    return commands, dumps


def killed_run(folder, seed, commands, kill_at):
    """Replays the commands, with a dump after each, up to step `kill_at`, and kills the game
    at a random moment from the start of that step (the game waits for more commands after
    it, so the kill lands in that step or just after it)."""
    out_path = os.path.join(work, "out.txt")
    with open(out_path, "w") as out:
        p = subprocess.Popen([binary, "--headless", "--script", "-", "--assets", assets, "--data-dir", folder,
                              "--seed", str(seed)], stdin=subprocess.PIPE, stdout=out,
                             stderr=subprocess.DEVNULL, text=True)
        p.stdin.write(commands[0] + "\n" + "".join(c + "\ndump\n" for c in commands[1:kill_at + 2]))
        p.stdin.flush()
        deadline = time.monotonic() + 60
        while p.poll() is None and time.monotonic() < deadline:
            with open(out_path, "rb") as r:
                if r.read().count(b"\n") >= kill_at:
                    break
            time.sleep(0.0002)
        time.sleep(rng.uniform(0, 0.0008))
        killed = p.poll() is None
        if killed:
            os.kill(p.pid, signal.SIGKILL)
        p.wait()
        try:
            p.stdin.close()
        except BrokenPipeError:
            pass
    dumps = []
    with open(out_path) as r:
        for line in r:
            if line.endswith("\n"):
                dumps.append(json.loads(line))
    return killed, dumps


def copy_store(src_dir, dst_dir):
    shutil.rmtree(dst_dir, ignore_errors=True)
    os.makedirs(dst_dir)
    for name in os.listdir(src_dir):
        if name.startswith("settings.db"):
            shutil.copy2(os.path.join(src_dir, name), dst_dir)


os.makedirs(data)
# A returning player: the tutorial is behind them.
sql(data, SCHEMA + " INSERT INTO entries VALUES ('guideUn', 'int', 2);")
start = time.monotonic()
cycles = kills = near_write = newer = between = 0
while cycles < max_cycles and time.monotonic() - start < budget:
    cycles += 1
    seed = rng.randrange(1, 10 ** 6)
    before = stored(data)
    ref_dir = os.path.join(work, "ref")
    copy_store(data, ref_dir)
    commands, ref = reference(ref_dir, seed, rng.randrange(80, 400))
    errors = [l["text"] for d in ref for l in d["log"] if l["level"] == "error"]
    assert not errors, "cycle %d: error lines in the reference run: %s" % (cycles, errors[:3])
    assert state(ref[0]) == before, "cycle %d: the game read %s from a store holding %s" % (
        cycles, state(ref[0]), before)
    # Half the kills aim at a step in which the level or the banked score changes.
    changes = [i for i in range(1, len(ref)) if state(ref[i]) != state(ref[i - 1])]
    kill_at = rng.choice(changes) if changes and rng.random() < 0.5 else rng.randrange(0, len(ref))
    killed, got = killed_run(data, seed, commands, kill_at)
    kills += killed
    errors = [l["text"] for d in got for l in d["log"] if l["level"] == "error"]
    assert not errors, "cycle %d: the restarted game logged errors: %s" % (cycles, errors[:3])
    if got:
        assert state(got[0]) == before, "cycle %d: restarted on %s but the game shows %s" % (
            cycles, before, state(got[0]))
    k = len(got) - 1
    assert [state(d) for d in got] == [state(d) for d in ref[:len(got)]], \
        "cycle %d: the replay went another way than the reference" % cycles
    now, nxt = (state(ref[k]) if k >= 0 else before), (state(ref[k + 1]) if k + 1 < len(ref) else None)
    allowed = {now}
    if nxt is not None and killed:
        allowed |= {nxt, (nxt[0], now[1]), (now[0], nxt[1])}
        near_write += nxt != now
    after = stored(data)
    newer += nxt is not None and nxt != now and after == nxt
    between += nxt is not None and after not in (now, nxt) and after in allowed
    assert after in allowed, ("cycle %d (seed %d): killed after %d of %d steps, the store holds level and score "
                              "%s, expected one of %s" % (cycles, seed, len(got), len(ref), after, sorted(allowed)))
print("crash safety: %d cycles, %d killed mid-run, %d of them in a step that changes the level or the score "
      "(the store then held the new values %d times, one of two writes %d times); the store always opened and "
      "held the last level and score written; %.1f s" % (
          cycles, kills, near_write, newer, between, time.monotonic() - start))
assert cycles >= 5, "too few cycles in the time given"
PY
