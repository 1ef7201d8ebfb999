// The web build's figures: what a phone downloads for the first play (gzip -9, as a server
// would send it), navigation to the first frame and to the main menu in headless Chromium on a
// phone's screen, and the frame time of a busy scripted minute in the browser.
//   node bench/web.mjs [--runs 5] [--json FILE]      (make web first)
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import * as b from "../tests/web/browser.mjs";

const args = process.argv.slice(2);
const runs = args.includes("--runs") ? Number(args[args.indexOf("--runs") + 1]) : 5;
const jsonOut = args.includes("--json") ? args[args.indexOf("--json") + 1] : null;
const median = (v) => [...v].sort((x, y) => x - y)[Math.floor((v.length - 1) / 2)];
const quantile = (v, q) => [...v].sort((x, y) => x - y)[Math.floor(q * (v.length - 1))];
const result = {};

// --- download -------------------------------------------------------------------------------
const firstPlay = ["index.html", "clusterpop.js", "clusterpop.wasm", "clusterpop.data",
  "manifest.webmanifest", "icon-192.png"];
let total = 0, raw = 0;
result.download = {};
console.log("== first-play download (gzip -9)");
for (const f of firstPlay) {
  const body = fs.readFileSync(path.join(b.siteDir, f));
  const gz = zlib.gzipSync(body, { level: 9 }).length;
  result.download[f] = { bytes: body.length, gzip: gz };
  total += gz;
  raw += body.length;
  console.log(`  ${f.padEnd(22)} ${(body.length / 1e6).toFixed(2).padStart(6)} MB  gzip ${(gz / 1e6).toFixed(2).padStart(6)} MB`);
}
result.download.total = { bytes: raw, gzip: total };
console.log(`  ${"total".padEnd(22)} ${(raw / 1e6).toFixed(2).padStart(6)} MB  gzip ${(total / 1e6).toFixed(2).padStart(6)} MB`);

// --- start-up -------------------------------------------------------------------------------
const session = await b.start();
try {
  const first = [], menu = [];
  for (let i = 0; i < runs; i++) {
    const context = await session.browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate(b.phone);
    await page.goto(session.url, { waitUntil: "domcontentloaded" });
    await page.waitForFunction(() => window.clusterpop !== undefined);
    const t = await page.evaluate(async () => {
      const ready = await window.clusterpop.ready.then(() => performance.now());
      for (;;) {
        const d = JSON.parse(await window.clusterpop.command("dump"));
        if (d.panels.PanelMain === "shown") return { ready, menu: performance.now() };
        await window.clusterpop.command("frames 1");
      }
    });
    first.push(t.ready);
    menu.push(t.menu);
    await context.close();
  }
  result.startup = { runs, firstFrameMs: median(first), menuMs: median(menu),
                     firstFrameRange: [Math.min(...first), Math.max(...first)] };
  console.log(`\n== navigation in headless Chromium (390x844 @3, SwiftShader WebGL), median of ${runs}`);
  console.log(`  to the first frame ${median(first).toFixed(0)} ms (${Math.min(...first).toFixed(0)}-${Math.max(...first).toFixed(0)}), to the main menu ${median(menu).toFixed(0)} ms`);

  // --- a busy minute ------------------------------------------------------------------------
  const page = await b.openPage(session);
  await b.load(page, session.url);
  const busy = await page.evaluate(async () => {
    const cp = window.clusterpop;
    const P = "Canvas/PanelsRoot/";
    const work = [];
    let started = 0;
    Module.preMainLoop = () => { started = performance.now(); };
    Module.postMainLoop = () => { work.push(performance.now() - started); };
    const dump = async () => JSON.parse(await cp.command("dump"));
    const intervals = [];
    let last = 0, recording = true;
    const tick = (t) => { if (last) intervals.push(t - last); last = t; if (recording) requestAnimationFrame(tick); };
    let d = await dump();
    while (d.panels.PanelMain !== "shown") { await cp.command("frames 5"); d = await dump(); }
    await cp.command("click " + P + "PanelMain/BtnStart");
    work.length = 0;
    requestAnimationFrame(tick);
    const t0 = d.time;
    let taps = 0, powers = 0, levels = 0;
    while (d.time - t0 < 60) {
      d = await dump();
      const has = (p) => d.buttons.includes(p);
      if (has(P + "PanelGuide/card/close")) await cp.command("click " + P + "PanelGuide/card/close");
      else if (has(P + "PanelEnd/card/btnNextLevel")) { levels++; await cp.command("click " + P + "PanelEnd/card/btnNextLevel"); }
      else if (has(P + "PanelRevival/card/btnAds")) await cp.command("click " + P + "PanelRevival/card/btnAds");
      else if (d.canPlay && d.balls.length) {
        // Every fourth move a power-up (bomb, lightning and refresh need a tap on a ball after).
        const power = ["mBtnBomb", "mBtnFresh", "mBtnSame", "mBtnAll"][powers % 4];
        if (taps % 4 === 3 && has(P + "PanelGame/Bottom/" + power)) {
          powers++;
          await cp.command("click " + P + "PanelGame/Bottom/" + power);
        }
        await cp.command("tapball " + Math.floor(d.balls.length / 2));
        taps++;
      }
      await cp.command("frames 3");
    }
    recording = false;
    return { work, intervals, taps, powers, levels, seconds: d.time - t0 };
  });
  const ms = (v) => `p50 ${quantile(v, 0.5).toFixed(2)} ms, p95 ${quantile(v, 0.95).toFixed(2)} ms, max ${Math.max(...v).toFixed(1)} ms`;
  result.busyMinute = {
    gameSeconds: busy.seconds, frames: busy.work.length, taps: busy.taps, powerUps: busy.powers, levelsWon: busy.levels,
    workMs: { p50: quantile(busy.work, 0.5), p95: quantile(busy.work, 0.95), max: Math.max(...busy.work) },
    intervalMs: { p50: quantile(busy.intervals, 0.5), p95: quantile(busy.intervals, 0.95), max: Math.max(...busy.intervals) },
  };
  console.log(`\n== a busy minute in the browser (${busy.seconds.toFixed(0)} s of game time, ${busy.work.length} frames, ${busy.taps} taps, ${busy.powers} power-ups, ${busy.levels} levels won)`);
  console.log(`  work of a frame (game step and drawing): ${ms(busy.work)}`);
  console.log(`  time between animation frames:           ${ms(busy.intervals)}`);
} finally {
  await session.close();
}
if (jsonOut) fs.writeFileSync(jsonOut, JSON.stringify(result, null, 2));
