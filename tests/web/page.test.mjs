// SPDX-License-Identifier: MIT
// The page's surroundings: the browser going offline, the visitor's languages, the page being
// hidden.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import * as b from "./browser.mjs";

let session;
before(async () => {
  session = await b.start();
});
after(async () => session && session.close());

const noNetwork = "No network connection. Please check your connection and try again.";

test("offline, the loading screen asks with the no-network dialog (site from the cache)", async () => {
  const page = await b.openPage(session);
  await b.load(page, session.url);
  // The first visit leaves the site in the service worker's cache.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.clusterpop !== undefined);
  await page.evaluate(() => window.clusterpop.ready);
  let d = await b.waitForState(page, (d) => d.modal.shown, "the no-network dialog", 900);
  assert.equal(d.modal.text, noNetwork);
  assert.equal(d.panels.PanelLoading, "shown");
  assert.notEqual(d.panels.PanelMain, "shown");
  assert.equal(d.loadingBar, 1, "the bar stands full under the dialog");
  // Back online (the browser's online event), confirm goes on to the menu.
  await page.setOfflineMode(false);
  await b.touchButton(page, "Canvas/PopupModal/btnConfirm");
  d = await b.waitForState(page, (d) => d.panels.PanelMain === "shown", "the main menu", 900);
  assert.equal(d.modal.shown, false);
  assert.deepEqual(b.errorsIn(d), []);
  await page.close();
});

// The browser's languages go through the desktop's locale rules.
for (const [lang, language, play] of [
  ["ms-MY", "malay", "Main"],
  ["fil-PH", "filipino", "Maglaro"],
  ["en-GB", "english", "Play"],
]) {
  test(`Accept-Language ${lang} gives ${language}`, async () => {
    // A context of its own: a fresh profile, so no language choice is stored yet.
    const context = await session.browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate(b.phone);
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setUserAgentOverride", { userAgent: b.phone.userAgent, acceptLanguage: lang });
    assert.equal(await page.evaluate(() => 1), 1);
    await b.load(page, session.url);
    assert.equal(await page.evaluate(() => navigator.languages[0]), lang);
    const d = await b.waitForState(page, (d) => d.panels.PanelMain === "shown", "the main menu");
    assert.equal(d.language, language);
    assert.equal(d.texts[b.P + "PanelMain/BtnStart/label"], play);
    await context.close();
  });
}

test("a hidden page stops game time, and the time away is not played", async () => {
  const page = await b.openPage(session);
  await b.load(page, session.url);
  await b.waitForState(page, (d) => d.panels.PanelMain === "shown", "the main menu");
  const setHidden = (hidden) =>
    page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", {
        configurable: true, get: () => (h ? "hidden" : "visible"),
      });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  await setHidden(true);
  const t0 = (await b.dump(page)).time;
  // Headless Chromium goes on sending animation frames: sixty of them pass unplayed.
  await page.evaluate(() => new Promise((resolve) => {
    let n = 0;
    const tick = () => (++n >= 60 ? resolve() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }));
  const hiddenDump = await b.dump(page);
  assert.equal(hiddenDump.time, t0, "no game time passes while hidden");
  // A phone's browser sends no frames at all to a hidden page: the loop stands still for a
  // while (real time must pass for this), then the page is shown and frames come again. The
  // first frame after that plays none of the time away (the clamp alone would let 1/3 s in).
  await page.evaluate(() => Module.pauseMainLoop());
  await new Promise((r) => setTimeout(r, 1500));
  const firstFrame = await page.evaluate(async () => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => false });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "visible" });
    document.dispatchEvent(new Event("visibilitychange"));
    Module.resumeMainLoop();
    await window.clusterpop.command("frames 1");
    return JSON.parse(await window.clusterpop.command("dump")).time;
  });
  assert.ok(firstFrame - t0 < 0.1, `the time away was played: ${firstFrame - t0} s`);
  await b.command(page, "frames 10");
  const later = (await b.dump(page)).time;
  assert.ok(later > firstFrame, "time runs again once shown");
  await page.close();
});
