// SPDX-License-Identifier: MIT
// A browser without WebGL: the page says so, SDL's software renderer draws the game on a
// canvas of CSS pixels, and it plays: the menu, a real touch on Play, a board on screen.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import * as b from "./browser.mjs";

let session, page;
before(async () => {
  session = await b.start({ args: ["--disable-webgl", "--disable-3d-apis"] });
  page = await b.openPage(session);
  await b.load(page, session.url);
});
after(async () => session && session.close());

test("without WebGL the page says so and the game reaches the menu in software", async () => {
  assert.equal(await page.evaluate(() => !!document.createElement("canvas").getContext("webgl")), false);
  const notice = await page.evaluate(() => {
    const el = document.getElementById("notice");
    return el.hidden ? "" : el.textContent;
  });
  assert.match(notice, /no WebGL: the game draws in software/);
  // The first dump holds the log since the start: the renderer chosen is there.
  const first = await b.dump(page);
  assert.ok(first.log.some((l) => l.level === "warning" && /drawing in software/.test(l.text)),
            JSON.stringify(first.log.slice(0, 20)));
  assert.deepEqual(b.errorsIn(first), []);
  const d = await b.waitForState(page, (d) => d.panels.PanelMain === "shown", "the main menu");
  assert.deepEqual(b.errorsIn(d), []);
  // The canvas counts CSS pixels, as the software renderer's picture does, and fills the view.
  const size = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
  });
  assert.deepEqual(size, { w: 390, h: 844, cssW: 390, cssH: 844 });
  // The menu fills the screen: its lower half (the buttons) is drawn too, not only a corner.
  // On a first run the guide's hand soon dims all but Play (when depends on the machine's
  // speed), so the bands are judged as drawn-but-dimmed: an undrawn band has one colour.
  await b.command(page, "frames 60");
  for (const [from, to] of [[0.1, 0.5], [0.5, 0.85]]) {
    const s = await b.screenshotStats(page, from, to);
    assert.ok(s.colours > 30, `only ${s.colours} colours in ${from}-${to} of the screen`);
    assert.ok(s.sd > 8, `${from}-${to} of the screen is flat (sd ${s.sd})`);
  }
});

test("without WebGL a real touch on Play starts level 1 and the board is drawn", async () => {
  await b.waitForState(page, (d) => d.panels.PanelMain === "shown", "the main menu");
  await b.touchButton(page, b.P + "PanelMain/BtnStart");
  const d = await b.waitForState(page, (d) => d.level !== null && d.balls.length > 0,
                                 "level 1 with its balls");
  assert.equal(d.level.level, 1);
  assert.equal(d.panels.PanelGame, "shown");
  await b.waitForState(page, (d) => d.panels.PanelGuide === "shown", "the how-to-play sheet");
  await b.touchButton(page, b.P + "PanelGuide/card/close");
  await b.waitForState(page, (d) => d.panels.PanelGuide !== "shown" && d.canPlay, "play");
  await b.command(page, "frames 30");
  const s = await b.screenshotStats(page, 0.25, 0.72);
  assert.ok(s.colours > 100, `only ${s.colours} colours on the board`);
  assert.ok(s.saturated > 0.2, `only ${s.saturated} of the board is ball colour`);
  assert.deepEqual(b.errorsIn(await b.dump(page)), []);
});
