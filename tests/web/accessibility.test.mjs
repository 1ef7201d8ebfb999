// SPDX-License-Identifier: MIT
// What assistive technology finds on the page, in English and in Malay: the menu's controls as
// labelled buttons in the browser's accessibility tree, the labelled Play button pressed from
// the keyboard starting a level, the live region telling the level, its goal and the score
// after a pop, and the canvas's own label.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import * as b from "./browser.mjs";

let session;
before(async () => {
  session = await b.start();
});
after(async () => session && session.close());

// Buttons and switches of the accessibility tree (Chromium's own, through CDP).
async function axControls(page) {
  const snap = await page.accessibility.snapshot({ interestingOnly: true });
  const out = [];
  (function walk(n) {
    if (!n) return;
    // Chromium names role="img" "image" in its tree.
    const role = n.role === "image" ? "img" : n.role;
    if (role === "button" || role === "switch" || role === "img")
      out.push({ role, name: n.name || "", checked: n.checked });
    (n.children || []).forEach(walk);
  })(snap);
  return out;
}

// Frames until the accessibility tree's buttons satisfy `pred`; the last list.
async function waitForAx(page, pred, what) {
  let ax = await axControls(page);
  for (let i = 0; i < 120 && !pred(ax); i++) {
    await b.command(page, "frames 5");
    ax = await axControls(page);
  }
  assert.ok(pred(ax), `${what}; the tree has ${JSON.stringify(ax)}`);
  return ax;
}

// Presses the layer button whose label starts with `label` as a keyboard does: focus, Enter.
async function pressByKeyboard(page, label) {
  const found = await page.evaluate((l) => {
    const el = [...document.querySelectorAll("#a11y-layer button")].find((e) =>
      (e.getAttribute("aria-label") || "").startsWith(l));
    if (!el) return false;
    el.focus();
    return document.activeElement === el;
  }, label);
  assert.ok(found, `a focusable layer button labelled ${label}`);
  await page.keyboard.press("Enter");
}

const liveText = (page) => page.evaluate(() => document.querySelector("[role=status]").textContent);

async function waitForLive(page, pred, what) {
  let text = await liveText(page);
  for (let i = 0; i < 200 && !pred(text); i++) {
    await b.command(page, "frames 5");
    text = await liveText(page);
  }
  assert.ok(pred(text), `${what}; the live region says ${JSON.stringify(text)}`);
  return text;
}

for (const t of [
  { lang: "en-GB", language: "english", play: "Play", close: "Close", pause: "Pause",
    level: "Level 1. Goal: ", score: "Score: ", menu: ["Play", "Tumble", "Settings", "Records"],
    canvas: "ClusterPop, a ball-popping puzzle game", main: "Main Menu", music: "Music" },
  { lang: "ms-MY", language: "malay", play: "Main", close: "Tutup", pause: "Jeda",
    level: "Tahap 1. Sasaran: ", score: "Markah: ", menu: ["Main", "Guling", "Tetapan", "Rekod"],
    canvas: "ClusterPop, permainan teka-teki meletuskan bola", main: "Menu Utama", music: "Muzik" },
]) {
  test(`${t.language}: labelled buttons, a keyboard's Play, and the score spoken after a pop`, async () => {
    // A context of its own: a fresh profile, the first run's spotlight on Play.
    const context = await session.browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate(b.phone);
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setUserAgentOverride", { userAgent: b.phone.userAgent, acceptLanguage: t.lang });
    await b.load(page, session.url);
    let d = await b.waitForState(page, (d) => d.panels.PanelMain === "shown", "the main menu");
    assert.equal(d.language, t.language);

    // The first run spotlights Play: it is the one control a press can reach, so it is the
    // one button in the tree, and the canvas carries its label.
    let ax = await waitForAx(page, (ax) => ax.some((c) => c.role === "button"), "the menu's Play");
    const buttons = ax.filter((c) => c.role === "button");
    assert.equal(buttons.length, 1, JSON.stringify(ax));
    assert.ok(buttons[0].name.startsWith(t.play), JSON.stringify(buttons));
    assert.ok(ax.some((c) => c.role === "img" && c.name === t.canvas), JSON.stringify(ax));

    // The button sits over the drawn Play button, so a sighted keyboard user sees its focus there.
    const rect = await page.evaluate(() => {
      const r = document.querySelector("#a11y-layer button").getBoundingClientRect();
      return [r.x, r.y, r.width, r.height];
    });
    const drawn = d.widgets.find((w) => w.path === b.P + "PanelMain/BtnStart").rect;
    assert.ok(rect.every((v, i) => Math.abs(v - drawn[i]) < 1),
              `layer button at ${rect}, the drawn Play at ${drawn}`);
    assert.ok(rect[2] >= 48 && rect[3] >= 48, "a thumb-sized target");

    await pressByKeyboard(page, t.play);
    d = await b.waitForState(page, (d) => d.level !== null, "a level started by the layer's Play");
    assert.equal(d.level.level, 1);
    const goal = d.level.target;
    await waitForLive(page, (s) => s.startsWith(t.level + goal), "the level and its goal spoken");

    // The how-to sheet of the first level: its close button, labelled, pressed by keyboard.
    await waitForAx(page, (ax) => ax.some((c) => c.role === "button" && c.name === t.close),
                    "the how-to sheet's close button");
    await pressByKeyboard(page, t.close);
    d = await b.waitForState(page, (d) => d.panels.PanelGuide !== "shown" && d.canPlay, "play");
    ax = await waitForAx(page, (ax) => ax.some((c) => c.name === t.pause), "the level's pause button");
    assert.ok(ax.filter((c) => c.role === "button").length >= 5, "pause and the four power-ups");

    // An arrow on a focused button is the board's: the cursor shows and the focus leaves the
    // layer, so Return would pop the cursor's ball rather than press the button.
    await page.evaluate(() => document.querySelector("#a11y-layer button").focus());
    await page.keyboard.press("ArrowRight");
    d = await b.waitForState(page, (d) => d.cursor !== null, "the board's cursor", 60);
    assert.equal(await page.evaluate(() => document.activeElement.closest("#a11y-layer")), null);

    const before = d.player.ScoreTemp;
    const group = b.clusters(d.balls)[0];
    const ball = d.balls[group[0]];
    await b.touch(page, ball.x / b.kWorldPerUnit, ball.y / b.kWorldPerUnit);
    d = await b.waitForState(page, (d) => d.player.ScoreTemp !== before, "the score to rise", 600);
    const score = d.player.ScoreTemp;
    await waitForLive(page, (s) => s === t.score + score, `the new score ${score} spoken`);

    // Pause, then back to the menu: now every menu button is reachable and labelled.
    await pressByKeyboard(page, t.pause);
    ax = await waitForAx(page, (ax) => ax.some((c) => c.name === t.main), "the pause panel");
    assert.ok(ax.some((c) => c.role === "switch" && c.name === t.music && c.checked === true),
              `the music switch is a labelled switch, on: ${JSON.stringify(ax)}`);
    await pressByKeyboard(page, t.main);
    ax = await waitForAx(page, (ax) => t.menu.every((m) => ax.some((c) => c.name.startsWith(m))),
                         "every menu button by its label");
    const unlabelled = ax.filter((c) => c.role !== "img" && !c.name.trim());
    assert.deepEqual(unlabelled, [], "no control without a name");
    assert.deepEqual(b.errorsIn(await b.dump(page)), []);
    await context.close();
  });
}
