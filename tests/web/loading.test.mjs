// SPDX-License-Identifier: MIT
// One loading bar from the page's first paint to the menu: the page's bar while the program
// and its resources arrive and the game starts up, then the game's own loading panel carrying
// it on. Sampled on every animation frame of a slow connection, it never goes back, moves with
// the bytes as they arrive, and ends full.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import * as b from "./browser.mjs";

let session;
before(async () => {
  session = await b.start();
});
after(async () => session && session.close());

// Every frame: the page's bar (its fill's share of the bar) while the page's loading screen is
// up, then the game's bar (the dump's loadingBar) while the loading panel is shown.
function sampleBars() {
  window.pageBar = [];
  window.gameBar = [];
  const page = () => {
    const splash = document.getElementById("splash");
    const fill = document.getElementById("splash-fill");
    if (splash && splash.hidden) return;
    if (fill) {
      const whole = fill.parentElement.getBoundingClientRect().width;
      window.pageBar.push(fill.getBoundingClientRect().width / whole);
    }
    requestAnimationFrame(page);
  };
  requestAnimationFrame(page);
  window.gameSampled = (async () => {
    while (!window.clusterpop) await new Promise((r) => requestAnimationFrame(r));
    await window.clusterpop.ready;
    for (;;) {
      const d = JSON.parse(await window.clusterpop.command("dump"));
      if (d.panels.PanelMain === "shown") return;
      if (d.panels.PanelLoading === "shown") window.gameBar.push(d.loadingBar);
    }
  })();
}

const increasing = (xs) => xs.every((x, i) => i === 0 || x >= xs[i - 1] - 1e-6);

test("the loading bar only moves forward from the first paint to the menu, and ends full", async () => {
  const page = await b.openPage(session);
  // About two seconds of download: the bar is seen moving with the bytes.
  const cdp = await page.createCDPSession();
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false, latency: 20, downloadThroughput: 1.5e6, uploadThroughput: 1e6,
  });
  await page.evaluateOnNewDocument(sampleBars);
  await b.load(page, session.url, 120000);
  await page.evaluate(() => window.gameSampled);
  const { pageBar, gameBar } = await page.evaluate(() => ({
    pageBar: window.pageBar, gameBar: window.gameBar,
  }));
  const shown = `page ${pageBar.map((v) => v.toFixed(3))}; game ${gameBar}`;
  assert.ok(pageBar.length > 10 && gameBar.length > 5, shown);
  assert.ok(increasing(pageBar), `the page's bar goes back: ${shown}`);
  assert.ok(increasing(gameBar), `the game's bar goes back: ${shown}`);
  assert.ok(gameBar[0] >= pageBar[pageBar.length - 1] - 1e-3,
            `the game's bar starts behind the page's: ${shown}`);
  assert.ok(Math.abs(gameBar[gameBar.length - 1] - 1) < 1e-6, `the bar does not end full: ${shown}`);
  // The download is a part of the bar that grows with the bytes, not one jump.
  const downloading = new Set(pageBar.filter((v) => v > 0.02 && v < 0.58).map((v) => v.toFixed(2)));
  assert.ok(downloading.size >= 5, `the bar hardly moved while downloading: ${shown}`);
  assert.deepEqual(page.logs.filter((l) => /^(error|pageerror)/.test(l)), []);
  await page.close();
});

test("a resource that cannot be downloaded says so on the page instead of loading for ever", async () => {
  // A profile of its own: no service worker holds a copy of the site.
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setRequestInterception(true);
  page.on("request", (r) => (/\.data$/.test(r.url()) ? r.respond({ status: 404, body: "" }) : r.continue()));
  await page.goto(session.url, { waitUntil: "load" });
  await page.waitForFunction(() => !document.getElementById("problem").hidden, { timeout: 30000 });
  const text = await page.evaluate(() => document.getElementById("problem").textContent);
  assert.equal(text, "ClusterPop could not be loaded. Check the connection and reload.");
  assert.equal(await page.evaluate(() => document.getElementById("splash").hidden), true);
  await context.close();
});

// A program this browser's WebAssembly cannot compile (as in a browser without WebAssembly's
// exceptions) is not a connection problem: the page says what would play it, in the
// visitor's language.
for (const [lang, text] of [
  ["en-GB", /^This browser cannot run ClusterPop: its WebAssembly is too old\. A current Chrome/],
  ["ms-MY", /^Pelayar ini tidak dapat menjalankan ClusterPop/],
]) {
  test(`a program that does not compile here tells the visitor to use a current browser (${lang})`, async () => {
    const context = await session.browser.createBrowserContext();
    const page = await context.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setUserAgentOverride", { userAgent: b.phone.userAgent, acceptLanguage: lang });
    await page.setRequestInterception(true);
    page.on("request", (r) => (/\.wasm$/.test(r.url())
      ? r.respond({ status: 200, contentType: "application/wasm", body: Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 0xff]) })
      : r.continue()));
    await page.goto(session.url, { waitUntil: "load" });
    await page.waitForFunction(() => !document.getElementById("problem").hidden, { timeout: 30000 });
    assert.match(await page.evaluate(() => document.getElementById("problem").textContent), text);
    await context.close();
  });
}
