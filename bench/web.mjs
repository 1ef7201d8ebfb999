// SPDX-License-Identifier: MIT
// The web build's figures, each beside the desktop build's in the same run:
// - what a phone downloads for the first play (gzip -9 as a plain server would send it, and the
//   site's own brotli copies that tools/web/serve.mjs and a well-set host send; the service
//   worker's install fetches the rest of the site on the same visit, so it counts too);
// - start-up: navigation to the first frame and to the main menu in headless Chromium on a
//   phone's screen, beside the desktop game's process start to its first frame and its menu
//   (the window under Xvfb, and headless);
// - a busy scripted minute of play (the biggest cluster tapped as soon as the board takes a
//   tap, a power-up every fourth move, won levels go on, lost ones are revived or restarted): the browser's work per frame and the time between
//   its animation frames, beside the desktop window's CPU and wall time per frame and the
//   headless game's CPU per frame, all driven by the same script.
//   node bench/web.mjs [--runs 5] [--seconds 60] [--desktop build/clusterpop] [--json FILE]
//   (make bench-web builds both and runs it)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import readline from "node:readline";
import { spawn } from "node:child_process";
import * as b from "../tests/web/browser.mjs";

const args = process.argv.slice(2);
const opt = (name, def) => (args.includes(name) ? args[args.indexOf(name) + 1] : def);
const runs = Number(opt("--runs", 5));
const seconds = Number(opt("--seconds", 60));
const desktopBin = path.resolve(opt("--desktop", path.join(b.root, "build", "clusterpop")));
const jsonOut = opt("--json", null);
const assets = path.join(b.root, "assets");
const quantile = (v, q) => [...v].sort((x, y) => x - y)[Math.floor(q * (v.length - 1))];
const median = (v) => quantile(v, 0.5);
const ms = (v) => `${v.toFixed(v < 10 ? 2 : 0)} ms`;
const spread = (v) => `${ms(median(v))} (${ms(Math.min(...v))}-${ms(Math.max(...v))})`;
const result = {};

// --- download -------------------------------------------------------------------------------
const sw = fs.readFileSync(path.join(b.siteDir, "sw.js"), "utf8");
// The site's files and the package fetched after the first menu: a first play downloads both.
const listed = (name) => JSON.parse((sw.match(new RegExp(`var ${name} = (\\[.*?\\]);`, "s")) || [0, "[]"])[1]);
const cached = [...listed("FILES"), ...listed("LATER")].filter((f) => f !== "./");
const files = [...new Set([...cached, "sw.js"])];
let total = 0, raw = 0, totalBr = 0;
result.download = {};
console.log("== the first play's download (gzip -9; the site's brotli copy where it has one)");
for (const f of files) {
  const body = fs.readFileSync(path.join(b.siteDir, f));
  const gz = zlib.gzipSync(body, { level: 9 }).length;
  const brFile = path.join(b.siteDir, f + ".br");
  const br = fs.existsSync(brFile) ? fs.statSync(brFile).size : gz;
  result.download[f] = { bytes: body.length, gzip: gz, sent: br };
  total += gz;
  totalBr += br;
  raw += body.length;
  console.log(`  ${f.padEnd(36)} ${(body.length / 1e6).toFixed(3).padStart(7)} MB  gzip ${(gz / 1e6).toFixed(3).padStart(7)} MB  sent ${(br / 1e6).toFixed(3).padStart(7)} MB`);
}
result.download.total = { bytes: raw, gzip: total, sent: totalBr };
console.log(`  ${"total".padEnd(36)} ${(raw / 1e6).toFixed(3).padStart(7)} MB  gzip ${(total / 1e6).toFixed(3).padStart(7)} MB  sent ${(totalBr / 1e6).toFixed(3).padStart(7)} MB`);

// --- the desktop game, driven through --script - ----------------------------------------------
function startXvfb() {
  for (let n = 300; n < 360; n++) {
    if (fs.existsSync(`/tmp/.X11-unix/X${n}`) || fs.existsSync(`/tmp/.X${n}-lock`)) continue;
    const p = spawn("Xvfb", [`:${n}`, "-screen", "0", "1080x1920x24", "-nolisten", "tcp"], { stdio: "ignore" });
    return new Promise((resolve) => {
      let tries = 0;
      const poll = setInterval(() => {
        if (fs.existsSync(`/tmp/.X11-unix/X${n}`)) { clearInterval(poll); resolve({ p, display: `:${n}` }); }
        else if (++tries > 100 || p.exitCode !== null) { clearInterval(poll); p.kill(); resolve(null); }
      }, 50);
    });
  }
  return Promise.resolve(null);
}

class Desktop {
  constructor({ headless, display, data }) {
    const env = { ...process.env, SDL_AUDIODRIVER: "dummy" };
    if (display) env.DISPLAY = display;
    this.t0 = performance.now();
    this.p = spawn(desktopBin, [...(headless ? ["--headless"] : []), "--script", "-", "--assets", assets,
      "--data-dir", data], { stdio: ["pipe", "pipe", "pipe"], env });
    this.lines = [];
    this.waiting = [];
    this.stderr = "";
    this.p.stderr.on("data", (c) => (this.stderr += c));
    readline.createInterface({ input: this.p.stdout }).on("line", (l) => {
      const w = this.waiting.shift();
      if (w) w.resolve(l); else this.lines.push(l);
    });
    // A script error ends the game: whoever waits for a dump hears why.
    this.p.on("exit", (code) => {
      for (const w of this.waiting.splice(0)) w.reject(new Error(`the desktop game ended (${code}): ${this.stderr.trim().split("\n").pop()}`));
    });
  }
  // The same contract as window.clusterpop.command: a dump's JSON, "" for the rest (they run
  // in order, so the next dump answers after them).
  command(line) {
    this.p.stdin.write(line + "\n");
    if (line !== "dump") return Promise.resolve("");
    if (this.lines.length) return Promise.resolve(this.lines.shift());
    if (this.p.exitCode !== null) return Promise.reject(new Error(`the desktop game ended: ${this.stderr.trim()}`));
    return new Promise((resolve, reject) => this.waiting.push({ resolve, reject }));
  }
  cpuMs() {
    const f = fs.readFileSync(`/proc/${this.p.pid}/stat`, "utf8").split(") ")[1].split(" ");
    return ((Number(f[11]) + Number(f[12])) * 1000) / 100;  // utime + stime, in 1/100 s ticks
  }
  async quit() {
    this.p.stdin.end("quit\n");
    await new Promise((r) => (this.p.exitCode !== null ? r() : this.p.on("exit", r)));
  }
}

// Process start to the first frame's dump, then to the main menu (a frame at a time).
async function desktopStartup(mode, display) {
  const first = [], menu = [];
  for (let i = 0; i < runs; i++) {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), "clusterpop-bench-"));
    const g = new Desktop({ headless: mode === "headless", display, data });
    await g.command("frames 1");
    await g.command("dump");
    first.push(performance.now() - g.t0);
    for (;;) {
      const d = JSON.parse(await g.command("dump"));
      if (d.panels.PanelMain === "shown") break;
      await g.command("frames 1");
    }
    menu.push(performance.now() - g.t0);
    await g.quit();
    fs.rmSync(data, { recursive: true, force: true });
  }
  return { first, menu };
}

// --- the busy minute, the same for both: `cmd` runs one script line ----------------------------
async function busyMinute(cmd, gameSeconds) {
  const P = "Canvas/PanelsRoot/";
  const dump = async () => JSON.parse(await cmd("dump"));
  let d = await dump();
  while (d.panels.PanelMain !== "shown") { await cmd("frames 5"); d = await dump(); }
  await cmd("click " + P + "PanelMain/BtnStart");
  await cmd("frames 2");
  d = await dump();
  const t0 = d.time, f0 = d.frame;
  let taps = 0, powers = 0, levels = 0;
  while (d.time - t0 < gameSeconds) {
    const has = (p) => d.buttons.includes(p);
    if (has(P + "PanelGuide/card/close")) await cmd("click " + P + "PanelGuide/card/close");
    else if (has(P + "PanelEnd/card/btnNextLevel")) { levels++; await cmd("click " + P + "PanelEnd/card/btnNextLevel"); }
    else if (has(P + "PanelRevival/card/btnAds")) await cmd("click " + P + "PanelRevival/card/btnAds");
    else if (has(P + "PanelAgain/card/restart")) await cmd("click " + P + "PanelAgain/card/restart");
    else if (d.canPlay && d.balls.length) {
      // Every fourth move a power-up first.
      const power = ["mBtnBomb", "mBtnFresh", "mBtnSame", "mBtnAll"][powers % 4];
      let armed = false;
      if (taps % 4 === 3 && has(P + "PanelGame/Bottom/" + power)) {
        powers++;
        await cmd("click " + P + "PanelGame/Bottom/" + power);
        await cmd("frames 2");
        d = await dump();
        // An armed bomb, lightning or refresh holds the board until a ball is tapped.
        armed = power !== "mBtnAll";
      }
      if ((d.canPlay || armed) && d.balls.length) {
        await cmd("tapball " + b.clusters(d.balls)[0][0]);
        taps++;
      }
    }
    await cmd("frames 3");
    d = await dump();
  }
  return { taps, powers, levels, gameSeconds: d.time - t0, frames: d.frame - f0 };
}

const stats = (v) => ({ p50: quantile(v, 0.5), p95: quantile(v, 0.95), max: Math.max(...v) });
const line = (v) => `p50 ${ms(quantile(v, 0.5))}, p95 ${ms(quantile(v, 0.95))}, max ${ms(Math.max(...v))}`;

const xvfb = await startXvfb();
const session = await b.start();
try {
  // --- start-up -----------------------------------------------------------------------------
  const first = [], menu = [];
  for (let i = 0; i < runs; i++) {
    const context = await session.browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate(b.phone);
    await page.goto(session.url, { waitUntil: "domcontentloaded" });
    await page.waitForFunction(() => window.clusterpop !== undefined, { timeout: 60000 });
    // performance.now() counts from the navigation's start.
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
  result.startup = { runs, browser: { firstFrameMs: first, menuMs: menu } };
  console.log(`\n== start-up, median of ${runs} (range)`);
  console.log(`  browser (390x844 @3, SwiftShader WebGL, site from a local server, fresh profile):`);
  console.log(`    navigation to the first frame ${spread(first)}, to the main menu ${spread(menu)}`);
  for (const mode of ["window", "headless"]) {
    if (mode === "window" && !xvfb) { console.log("  desktop window: skipped (no Xvfb)"); continue; }
    const r = await desktopStartup(mode, xvfb && xvfb.display);
    result.startup[mode] = { firstFrameMs: r.first, menuMs: r.menu };
    console.log(`  desktop ${mode === "window" ? "window (Xvfb, 540x960, Mesa OpenGL)" : "headless"}:`);
    console.log(`    process start to the first frame ${spread(r.first)}, to the main menu ${spread(r.menu)}`);
  }

  // --- the busy minute in the browser ---------------------------------------------------------
  const page = await b.openPage(session);
  await b.load(page, session.url);
  await page.evaluate(() => {
    // Each main-loop iteration (game step, drawing, the script's commands) and the time
    // between animation frames.
    window.benchWork = [];
    window.benchIntervals = [];
    let started = 0, last = 0;
    Module.preMainLoop = () => { started = performance.now(); };
    Module.postMainLoop = () => { window.benchWork.push(performance.now() - started); };
    const tick = (t) => {
      if (last) window.benchIntervals.push(t - last);
      last = t;
      if (!window.benchStop) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const wall0 = performance.now();
  const browser = await busyMinute((l) => b.command(page, l), seconds);
  const wallBrowser = performance.now() - wall0;
  const { work, intervals } = await page.evaluate(() => {
    window.benchStop = true;
    return { work: window.benchWork, intervals: window.benchIntervals };
  });
  result.busyMinute = { browser: { ...browser, wallSeconds: wallBrowser / 1000, workMs: stats(work),
                                   intervalMs: stats(intervals) } };
  console.log(`\n== a busy minute of play (${seconds} s of game time), the same script everywhere`);
  console.log(`  browser: ${browser.frames} frames in ${(wallBrowser / 1000).toFixed(1)} s, ${browser.taps} taps, ` +
              `${browser.powers} power-ups, ${browser.levels} levels won`);
  console.log(`    work of a frame (game step, drawing, script): ${line(work)}`);
  console.log(`    time between animation frames:                ${line(intervals)}`);

  // --- the same minute on the desktop ---------------------------------------------------------
  for (const mode of ["window", "headless"]) {
    if (mode === "window" && !xvfb) continue;
    const data = fs.mkdtempSync(path.join(os.tmpdir(), "clusterpop-bench-"));
    const g = new Desktop({ headless: mode === "headless", display: xvfb && xvfb.display, data });
    await g.command("frames 1");
    await g.command("dump");
    const cpu0 = g.cpuMs(), t0 = performance.now();
    const r = await busyMinute((l) => g.command(l), seconds);
    const cpu = g.cpuMs() - cpu0, wall = performance.now() - t0;
    await g.quit();
    fs.rmSync(data, { recursive: true, force: true });
    result.busyMinute[mode] = { ...r, wallSeconds: wall / 1000, cpuMsPerFrame: cpu / r.frames,
                                wallMsPerFrame: wall / r.frames };
    console.log(`  desktop ${mode}: ${r.frames} frames in ${(wall / 1000).toFixed(1)} s, ${r.taps} taps, ` +
                `${r.powers} power-ups, ${r.levels} levels won`);
    console.log(`    CPU per frame ${ms(cpu / r.frames)}, wall time per frame ${ms(wall / r.frames)}`);
  }
} finally {
  await session.close();
  if (xvfb) xvfb.p.kill();
}
if (jsonOut) fs.writeFileSync(jsonOut, JSON.stringify(result, null, 2));
