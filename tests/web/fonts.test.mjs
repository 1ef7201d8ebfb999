// SPDX-License-Identifier: MIT
// The site's fonts are cut down to the characters its texts use: every character of the
// language table (English, Malay, Filipino) must still have a glyph in both of them.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import * as b from "./browser.mjs";

const check = path.join(b.root, "tools/web/check-fonts.py");
const table = path.join(b.root, "assets/langs.csv");
const fonts = path.join(b.buildWeb, "game/packed/fonts");
const python = "/usr/bin/python3";  // Debian's, with python3-fonttools

test("the site's cut-down fonts cover every character of the language table", () => {
  const files = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"].map((f) => path.join(fonts, f));
  for (const f of files) assert.ok(fs.existsSync(f), `${f} is missing: run make web`);
  // They are cut down indeed: a tenth of the full fonts or less.
  for (const f of files) assert.ok(fs.statSync(f).size < 80000, `${f}: ${fs.statSync(f).size} bytes`);
  const r = spawnSync(python, [check, "--text", table, ...files], { encoding: "utf8" });
  assert.equal(r.status, 0, r.stderr);
});

test("the check names a character of the table that a font lacks, and where it is used", () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "clusterpop-fonts-"));
  try {
    const ascii = path.join(dir, "ascii.ttf");
    const sub = spawnSync(python, ["-m", "fontTools.subset", path.join(fonts, "DejaVuSans.ttf"),
      "--unicodes=U+0020-007E", `--output-file=${ascii}`], { encoding: "utf8" });
    assert.equal(sub.status, 0, sub.stderr);
    const r = spawnSync(python, [check, "--text", table, ascii], { encoding: "utf8" });
    assert.equal(r.status, 1);
    assert.match(r.stderr, /no glyph for U\+00D7 '×', used at .*langs\.csv:\d+:\d+/);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
