// SPDX-License-Identifier: MIT
// What the first menu does not need comes in a second package, fetched once the game draws:
// the menu is up without it, the music starts and Tumble opens when it arrives, a press that
// needs it waits under the loading overlay, and a download that keeps failing is told to the
// player, who may try again. The package's response is held or refused by request
// interception, so nothing here depends on how fast the machine is.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import * as b from "./browser.mjs";

let session;
before(async () => {
  session = await b.start();
});
after(async () => session && session.close());

const isLater = (url) => /\/clusterpop-later\.[0-9a-f]+\.data$/.test(new URL(url).pathname);

// A page whose requests for the package are answered by `answer(request)` ("hold", "fail" or
// "pass"); held ones are kept in `page.held` until released.
async function pageWith(answer) {
  const page = await b.openPage(session);
  // Every request reaches the network (and so the interception), whatever the service worker keeps.
  await page.setBypassServiceWorker(true);
  page.held = [];
  page.laterRequests = 0;
  await page.setRequestInterception(true);
  page.on("request", (r) => {
    if (!isLater(r.url())) return r.continue();
    page.laterRequests++;
    const a = answer(r);
    if (a === "hold") page.held.push(r);
    else if (a === "fail") r.abort("failed");
    else r.continue();
  });
  return page;
}
const menuUp = (d) => d.panels.PanelMain === "shown" && d.panels.PanelLoading !== "shown";

test("the menu comes up before the second package; Tumble pressed early waits, then opens with the music", async () => {
  let hold = false;
  const page = await pageWith(() => (hold ? "hold" : "pass"));
  // A first visit shows the first-run spotlight on Play, which takes every other tap: the
  // second visit has none.
  await b.load(page, session.url, 120000);
  await b.waitForState(page, menuUp, "the first visit's menu");
  await b.command(page, "frames 10");
  hold = true;
  page.laterRequests = 0;
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.clusterpop !== undefined);
  await page.evaluate(() => window.clusterpop.ready);
  let d = await b.waitForState(page, menuUp, "the main menu");
  assert.equal(d.guide, null, "no spotlight on the second visit");
  await page.waitForFunction(() => window.clusterpop.later() === "coming");
  assert.equal(page.held.length, 1, "the package is asked for once, while the menu is up");
  assert.equal(d.resources.later, "coming");
  assert.equal(d.resources.music, false, "no music before it has arrived");
  // Every line the game logged so far (a dump shows only those since the one before).
  assert.deepEqual(page.logs.filter((l) => /\[error\]|pageerror/.test(l)), [],
    "nothing the menu needs is missing");

  await b.touchButton(page, b.P + "PanelMain/BtnTumble");
  d = await b.waitForState(page, (d) => d.resources.waiting, "the wait for the package", 60);
  await b.command(page, "frames 240");
  d = await b.dump(page);
  assert.equal(d.resources.waiting, true, "still waiting four seconds on");
  assert.notEqual(d.panels.PanelTumbleMap, "shown");
  assert.equal(d.texts["Canvas/GameUtil/loading/text"], "Loading...", "the loading overlay says so");

  page.held.shift().continue();
  await page.waitForFunction(() => window.clusterpop.later() === "arrived", { timeout: 60000 });
  d = await b.waitForState(page, (d) => d.panels.PanelTumbleMap === "shown", "the Tumble map");
  assert.equal(d.resources.waiting, false);
  assert.equal(d.resources.music, true, "the music plays once it is here");
  assert.deepEqual(b.errorsIn(d), []);

  // Its files are really there: a Tumble level starts and its jar fills.
  await b.touchButton(page, b.P + "PanelTumbleMap/card/btnPlay");
  d = await b.waitForState(page, (d) => d.panels.PanelGame === "shown" && d.mode === "tumble" &&
    d.balls && d.balls.length > 0, "a Tumble level");
  assert.deepEqual(b.errorsIn(d), []);
  await page.close();
});

test("a second package that keeps failing is retried, then the player is told and may try again", async () => {
  let refuse = true;
  const page = await pageWith(() => (refuse ? "fail" : "pass"));
  await b.load(page, session.url, 120000);
  await b.waitForState(page, menuUp, "the main menu");
  // The page's own three tries, then the game is told.
  await page.waitForFunction(() => window.clusterpop.later() === "failed", { timeout: 60000 });
  assert.equal(page.laterRequests, 3);
  let d = await b.dump(page);
  assert.equal(d.resources.later, "failed");
  assert.equal(d.modal.shown, false, "nobody asked for it yet: the menu stays as it is");

  // Play asks for it again; that fails too: the dialog says why.
  await b.touchButton(page, b.P + "PanelMain/BtnStart");
  d = await b.waitForState(page, (d) => d.modal.shown, "the dialog", 1800);
  assert.equal(page.laterRequests, 6);
  assert.match(d.modal.text, /could not be downloaded/);
  assert.equal(d.panels.PanelMain, "shown");
  assert.equal(d.resources.waiting, false);

  // The connection is back: confirming fetches it and the level starts.
  refuse = false;
  await b.touchButton(page, "Canvas/PopupModal/btnConfirm");
  d = await b.waitForState(page, (d) => d.panels.PanelGame === "shown", "the level", 1800);
  assert.equal(d.resources.later, "arrived");
  assert.equal(page.laterRequests, 7);
  assert.deepEqual(b.errorsIn(d).filter((e) => !/could not be downloaded/.test(e.text)), []);
  await page.close();
});

// The service worker keeps the package for the next visit too (the page tells it once the
// package is here; its copy comes from the browser's cache, not a second download).
test("the service worker keeps the package fetched after the first menu", async () => {
  const page = await b.openPage(session);
  await b.load(page, session.url, 120000);
  await page.waitForFunction(() => window.clusterpop.later() === "arrived", { timeout: 60000 });
  const kept = await page.waitForFunction(async () => {
    for (const k of await caches.keys()) {
      const c = await caches.open(k);
      for (const r of await c.keys()) if (/clusterpop-later\.[0-9a-f]+\.data$/.test(r.url)) return r.url;
    }
    return false;
  }, { timeout: 60000, polling: 200 });
  assert.ok(isLater(await kept.jsonValue()));
  await page.close();
});
