// SPDX-License-Identifier: MIT
// The web build in a real browser on a phone's screen: loading to the menu, real touches on
// Play and on a cluster, the picture of the board, and the automation interface itself.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import * as b from "./browser.mjs";

let session, page;
before(async () => {
  session = await b.start();
  page = await b.openPage(session);
  await b.load(page, session.url);
});
after(async () => session && session.close());

test("the loading screen reaches the main menu", async () => {
  const d = await b.waitForState(page, (d) => d.panels.PanelMain === "shown", "the main menu");
  assert.equal(d.panels.PanelLoading, "hidden");
  assert.equal(d.modal.shown, false);
  assert.equal(d.language, "english");
  assert.deepEqual(b.errorsIn(d), []);
  // The canvas fills the viewport at the device's pixel ratio, so text is sharp.
  const size = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
  });
  assert.deepEqual(size, { w: 390 * 3, h: 844 * 3, cssW: 390, cssH: 844 });
  const scroll = await page.evaluate(() => {
    window.scrollTo(0, 500);
    return document.scrollingElement.scrollTop;
  });
  assert.equal(scroll, 0, "the page does not scroll");
});

test("a bad script line rejects with the desktop's message", async () => {
  await assert.rejects(b.command(page, "jump 3"), /^Error: script line \d+: unknown command 'jump'$/);
  await assert.rejects(b.command(page, "frames -1"), /script line \d+: frames needs a count/);
  assert.equal(await b.command(page, "frames 1"), "");
});

test("frames N resolves after N frames", async () => {
  // Lines sent together run back to back; the game goes on between separate round trips.
  const [first, second] = await page.evaluate(async () => {
    const a = window.clusterpop.command("dump");
    const f = window.clusterpop.command("frames 12");
    const c = window.clusterpop.command("dump");
    return [JSON.parse(await a).frame, (await f, JSON.parse(await c).frame)];
  });
  assert.equal(second - first, 12);
});

test("a touch on Play starts level 1", async () => {
  await b.touchButton(page, b.P + "PanelMain/BtnStart");
  const d = await b.waitForState(page, (d) => d.level !== null, "a level");
  assert.equal(d.level.level, 1);
  assert.equal(d.panels.PanelGame, "shown");
  assert.equal(d.panels.PanelMain, "hidden");
});

test("a touch on a ball of a cluster pops it for 5n\u00b2+5 points", async () => {
  let d = await b.waitForState(page, (d) => d.panels.PanelGuide === "shown", "the how-to-play sheet");
  await b.touchButton(page, b.P + "PanelGuide/card/close");
  d = await b.waitForState(page, (d) => d.panels.PanelGuide !== "shown" && d.canPlay, "play");
  const before = d.player.ScoreTemp;
  const group = b.clusters(d.balls)[0];
  assert.ok(group.length >= 2, "level 1 deals at least one group");
  const n = group.length;
  const ball = d.balls[group[0]];
  await b.touch(page, ball.x / b.kWorldPerUnit, ball.y / b.kWorldPerUnit);
  // Vibrations are reported once, by the dump after them: gather them while waiting.
  const buzzes = [];
  d = await b.waitForState(page, (d) => (buzzes.push(...d.vibrations), d.player.ScoreTemp !== before),
                           "the score to rise", 600);
  assert.equal(d.player.ScoreTemp - before, 5 * n * n + 5);
  assert.equal(d.balls.length, 72 - n);
  // The pop buzzes through navigator.vibrate where the browser has it.
  assert.ok(buzzes.length >= 1, JSON.stringify(buzzes));
});

test("a screenshot of the board is not blank", async () => {
  await b.command(page, "frames 30");
  // The board: the middle of the screen, between the score bar and the power-ups.
  const stats = await b.screenshotStats(page, 0.25, 0.72);
  assert.deepEqual([stats.w, stats.h], [1170, 2532]);
  assert.ok(stats.colours > 200, `only ${stats.colours} colours on the board`);
  assert.ok(stats.saturated > 0.2, `only ${stats.saturated} of the board is ball colour`);
  assert.ok(stats.sd > 25, `the board is flat (sd ${stats.sd})`);
  const d = await b.dump(page);
  assert.deepEqual(b.errorsIn(d), []);
});
