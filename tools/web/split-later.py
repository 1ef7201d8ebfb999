#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Moves what the first menu does not need out of a packed assets folder into a package of its
own, fetched once the menu is up:
    tools/web/split-later.py PACKED_DIR
PACKED_DIR/assets keeps what the scene, the loading screen, the main menu, its settings, the
dialog and the toasts reach (their templates followed to every template, picture and sound
they name) plus every file outside Sprites, Sounds and Prefabs (tables, materials, scenes);
everything else (the music, Tumble, the level and its cards, the how-to sheets, the records)
goes into PACKED_DIR/clusterpop-later.data:
    "CPRG", the header's length (4 bytes, little-endian), the header (JSON: a list of
    [path under /assets, size]), then the files' bytes in the header's order.
The game waits for this group before Play, Tumble, Records and How to play, and starts the
music when it arrives.
"""
import json
import os
import re
import struct
import sys

# What the first menu opens without a wait, and the resources code names directly on the way.
ROOTS = [
    "Scenes/Main.json",
    "Prefabs/UI/PanelLoading.json",
    "Prefabs/UI/PanelMain.json",
    "Prefabs/UI/PanelSet.json",
    "PopupModal.json",
    "Prefabs/Toast.json",
    "Sounds/tap.wav",
]
LATER_FOLDERS = ("Sprites/", "Sounds/", "Prefabs/")
REF = re.compile(r'"([A-Za-z0-9_][A-Za-z0-9_./-]*)"')


def first_files(assets):
    """Every file the roots reach through the resource paths their JSON names."""
    keep, todo = set(), list(ROOTS)
    while todo:
        rel = todo.pop()
        if rel in keep:
            continue
        keep.add(rel)
        if not rel.endswith(".json"):
            continue
        with open(os.path.join(assets, rel), encoding="utf-8") as f:
            text = f.read()
        for name in REF.findall(text):
            for ext in (".json", ".png", ".wav", ".strips"):
                if os.path.isfile(os.path.join(assets, name + ext)):
                    todo.append(name + ext)
            # A picture in strips (pack-assets.sh): its list names its strips beside it.
            strips = os.path.join(assets, name + ".strips")
            if os.path.isfile(strips):
                with open(strips, encoding="utf-8") as f:
                    folder = os.path.dirname(name)
                    todo.extend(f"{folder}/{line.strip()}" for line in f if line.strip())
    return keep


def main():
    packed = sys.argv[1]
    assets = os.path.join(packed, "assets")
    for root in ROOTS:
        if not os.path.isfile(os.path.join(assets, root)):
            sys.exit(f"web: split-later.py: {root} is not among the packed assets")
    keep = first_files(assets)
    later = []
    for d, _, names in os.walk(assets):
        for n in names:
            rel = os.path.relpath(os.path.join(d, n), assets).replace(os.sep, "/")
            if rel.startswith(LATER_FOLDERS) and rel not in keep:
                later.append(rel)
    later.sort()
    header = json.dumps([["/assets/" + rel, os.path.getsize(os.path.join(assets, rel))]
                         for rel in later], separators=(",", ":")).encode()
    out = os.path.join(packed, "clusterpop-later.data")
    with open(out + ".tmp", "wb") as f:
        f.write(b"CPRG" + struct.pack("<I", len(header)) + header)
        for rel in later:
            with open(os.path.join(assets, rel), "rb") as g:
                f.write(g.read())
    os.replace(out + ".tmp", out)
    for rel in later:
        os.remove(os.path.join(assets, rel))
    for d, dirs, names in os.walk(assets, topdown=False):
        if not dirs and not names and d != assets:
            os.rmdir(d)
    print(f"web: {len(later)} files after the first menu, {os.path.getsize(out)} bytes")


if __name__ == "__main__":
    main()
