#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The layout figures of docs/quality.md from the headless game: at each screen size, the smallest
# text and touch target on the main menu and on level 1, texts that do not fit, and the ball
# spacing, all in window points (CSS px on the web).
#   python3 tools/layout_figures.py build/clusterpop
import json, subprocess, sys, math, tempfile, os
bin = sys.argv[1]
P = "Canvas/PanelsRoot/"
for (w, h) in [(390, 844), (360, 780), (844, 390), (768, 1024), (1280, 720)]:
    d = tempfile.mkdtemp()
    subprocess.run(["sqlite3", os.path.join(d, "settings.db"),
        "CREATE TABLE entries(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value NOT NULL);"
        "INSERT INTO entries VALUES('guideUn','int',2);"], check=True)
    script = f"frames 60\ndump\nclick {P}PanelMain/BtnStart\nseconds 3\ndump\nquit\n"
    out = subprocess.run([bin, "--headless", "--window", f"{w}x{h}", "--seed", "1", "--data-dir", d, "--script", "-"],
                         input=script, capture_output=True, text=True).stdout.splitlines()
    res = []
    for line in out:
        s = json.loads(line)
        texts = [x for x in s["widgets"] if x["kind"] == "text"]
        btns = [x for x in s["widgets"] if x["kind"] == "button" and "/mLevelRoot/" not in x["path"]]
        minfont = min(x["font"] for x in texts) if texts else None
        mintarget = min(min(x["rect"][2], x["rect"][3]) for x in btns) if btns else None
        unfit = sum(1 for x in texts if not x["fits"])
        b = s["balls"]
        sp = None
        if b:
            sp = min(math.hypot(p["px"]-q["px"], p["py"]-q["py"]) for i, p in enumerate(b) for q in b[i+1:])
        res.append((minfont, mintarget, unfit, sp))
    (mf, mt, uf, _), (lf, lt, luf, sp) = res
    print(f"{w}x{h}: menu smallest text {mf:.1f} target {mt:.1f} unfit {uf}; level smallest text {lf:.1f} target {lt:.1f} unfit {luf}; ball spacing {sp:.1f}")
