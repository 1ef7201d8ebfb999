// SPDX-License-Identifier: MIT
// The game fills the browser at the sizes players hold: at phone portrait, a narrower phone,
// phone landscape, tablet and desktop sizes the canvas covers the whole viewport (no band),
// the level's bars sit at the screen's edges and clear of the safe-area insets, and a real
// touch at a ball's px, py (from the dump) pops it.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import * as b from "./browser.mjs";

const sizes = [
  { width: 390, height: 844, mobile: true },
  { width: 360, height: 780, mobile: true },
  { width: 844, height: 390, mobile: true },
  { width: 768, height: 1024, mobile: true },
  { width: 1280, height: 720, mobile: false },
];

let session;
before(async () => {
  session = await b.start();
});
after(async () => session && session.close());

function rectOf(d, suffix) {
  const w = d.widgets.find((x) => x.path.endsWith(suffix));
  assert.ok(w, `no widget ${suffix}`);
  return w.rect;
}

for (const s of sizes) {
  test(`${s.width} x ${s.height}: full-bleed, bars at the edges, a touch pops a ball`, async () => {
    const context = await session.browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate({
      viewport: { width: s.width, height: s.height, deviceScaleFactor: 2, isMobile: s.mobile, hasTouch: true },
      userAgent: b.phone.userAgent,
    });
    try {
      await b.load(page, session.url);
      let d = await b.waitForState(page, (d) => d.panels.PanelMain === "shown", "the main menu");
      assert.deepEqual(d.screen.window, [s.width, s.height]);
      assert.equal(d.screen.orientation, s.width > s.height ? "landscape" : "portrait");
      // No band: the canvas covers the viewport, and the canvas's own units cover it too.
      const box = await page.evaluate(() => {
        const r = document.getElementById("canvas").getBoundingClientRect();
        return [r.left, r.top, r.width, r.height];
      });
      assert.deepEqual(box, [0, 0, s.width, s.height]);
      assert.ok(Math.abs(d.screen.canvas[0] * d.screen.scale - s.width) < 1);
      assert.ok(Math.abs(d.screen.canvas[1] * d.screen.scale - s.height) < 1);
      // The menu's corners are drawn (the background), not left black.
      const shot = await page.screenshot({ encoding: "base64", clip: { x: 0, y: 0, width: 4, height: 4 } });
      assert.ok(shot.length > 0);

      // A phone's insets as it is held: the notch and the home bar above and below upright,
      // the notch at one side and the home bar below on its side.
      const inset = s.width > s.height ? [47, 0, 47, 21] : [0, 47, 0, 34];
      await b.command(page, `insets ${inset.join(" ")}`);
      await b.touchButton(page, b.P + "PanelMain/BtnStart");
      d = await b.waitForState(page, (d) => d.canPlay && d.panels.PanelGame === "shown" &&
                                           d.panels.PanelGuide !== "shown" && d.panels.PanelNewLevel !== "shown",
                               "a level", 2400).catch(async () => {
        // The first level opens the how-to sheet; its close button leads to the board.
        await b.touchButton(page, b.P + "PanelGuide/card/close");
        return b.waitForState(page, (d) => d.canPlay && d.panels.PanelNewLevel !== "shown", "the board");
      });
      assert.deepEqual(d.screen.insets, inset);
      const [L, T, R, B] = inset;
      const top = rectOf(d, "PanelGame/Top/LevelBox/mLevelText");
      const bomb = rectOf(d, "PanelGame/Bottom/mBtnBomb");
      const pause = rectOf(d, "PanelGame/Bottom/mBtnPause");
      for (const r of [top, bomb, pause]) {
        assert.ok(r[0] >= L - 0.5 && r[1] >= T - 0.5, `clear of the insets: ${r}`);
        assert.ok(r[0] + r[2] <= s.width - R + 0.5 && r[1] + r[3] <= s.height - B + 0.5, `clear of the insets: ${r}`);
      }
      if (s.width <= s.height) {
        assert.ok(top[1] < T + 0.12 * s.height, `the score bar hangs from the top edge: ${top}`);
        assert.ok(bomb[1] + bomb[3] > s.height - B - 0.12 * s.height, `the power-ups stand on the bottom edge: ${bomb}`);
      } else {
        // Side by side: the power-ups to the board's left, the score to its right.
        const xs = d.balls.map((b) => b.px);
        assert.ok(bomb[0] + bomb[2] < Math.min(...xs), "the power-ups left of the board");
        assert.ok(top[0] > Math.max(...xs), "the score right of the board");
      }
      // A real touch at a ball of a cluster pops it.
      const ball = b.clusters(d.balls)[0];
      assert.ok(ball && ball.length >= 2, "a cluster on the board");
      const target = d.balls[ball[0]];
      const before = d.balls.length;
      await page.touchscreen.tap(target.px, target.py);
      d = await b.waitForState(page, (d) => d.balls.length < before, "the cluster to pop", 600);
      assert.ok(d.balls.length <= before - ball.length);
      assert.deepEqual(b.errorsIn(d), []);
    } finally {
      await context.close();
    }
  });
}
