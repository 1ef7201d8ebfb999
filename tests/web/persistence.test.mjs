// SPDX-License-Identifier: MIT
// Progress and switches survive a reload: the settings store lives on IndexedDB and is written
// back after every write, so even a reload right after the win keeps it.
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

test("a reload keeps the progress and the switches", async () => {
  const P = b.P;
  await b.waitForState(page, (d) => d.panels.PanelMain === "shown", "the main menu");
  await b.command(page, "click " + P + "PanelMain/BtnStart");
  await b.waitForState(page, (d) => d.panels.PanelGuide === "shown", "the how-to-play sheet");
  await b.command(page, "click " + P + "PanelGuide/card/close");
  await b.waitForState(page, (d) => d.canPlay, "play");
  // The clear-all power-up sweeps level 1's board: a win.
  await b.command(page, "click " + P + "PanelGame/Bottom/mBtnAll");
  let d = await b.waitForState(page, (d) => d.panels.PanelEnd === "shown", "the win panel", 3000);
  assert.equal(d.player.CurrLevel, 1);
  const banked = d.player.Score;
  assert.ok(banked > 0);
  await b.command(page, "click " + P + "PanelEnd/card/btnNextLevel");
  await b.waitForState(page, (d) => d.canPlay && d.level && d.level.level === 2, "level 2");
  await b.command(page, "click " + P + "PanelGame/Bottom/mBtnPause");
  await b.command(page, "frames 2");
  // Real touches on the two switches of the pause panel.
  await b.touchButton(page, P + "PanelPause/card/btnMusic");
  await b.command(page, "frames 3");
  await b.touchButton(page, P + "PanelPause/card/btnShake");
  await b.command(page, "frames 3");
  d = await b.dump(page);
  assert.equal(d.player.MusicOn, 0);
  assert.equal(d.player.VibrateOn, 0);

  // At once, as a player closing the tab would.
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.clusterpop !== undefined);
  await page.evaluate(() => window.clusterpop.ready);
  d = await b.waitForState(page, (d) => d.panels.PanelMain === "shown", "the main menu again");
  assert.equal(d.player.CurrLevel, 1, JSON.stringify(d.player));
  assert.equal(d.player.Score, banked);
  assert.equal(d.player.MusicOn, 0);
  assert.equal(d.player.VibrateOn, 0);
  assert.ok(!d.sounds.includes("bgm"), "the music stays off: " + d.sounds);
  assert.deepEqual(b.errorsIn(d), []);
  await b.command(page, "click " + P + "PanelMain/BtnStart");
  d = await b.waitForState(page, (d) => d.level !== null, "a level");
  assert.equal(d.level.level, 2, "play resumes at level 2");
});
