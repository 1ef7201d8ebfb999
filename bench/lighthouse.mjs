#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The site's first load as a phone sees it:
// - the main thread's long tasks (PerformanceObserver 'longtask': every task over 50 ms) from
//   navigation until the main menu has stood for two seconds, in headless Chromium at the
//   machine's own speed, a fresh profile each run;
// - Lighthouse (npm `lighthouse`, installed into the web build's node folder) in its mobile
//   emulation (slow 4G, 4x CPU slowdown, simulated), its four scores and FCP, LCP, TBT, SI and
//   the transfer size, run several times.
// Both against tools/web/serve.mjs on the built site.
//   node bench/lighthouse.mjs [--runs 3] [--site build-web/site] [--json FILE] [--doc docs/quality.md]
// With --doc the figures replace the block between the markers `<!-- lighthouse:begin -->` and
// `<!-- lighthouse:end -->` of that file.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { spawn } from "node:child_process";
import * as b from "../tests/web/browser.mjs";
import { serve } from "../tools/web/serve.mjs";

const args = process.argv.slice(2);
const opt = (name, def) => (args.includes(name) ? args[args.indexOf(name) + 1] : def);
const runs = Number(opt("--runs", 3));
const site = path.resolve(opt("--site", b.siteDir));
const jsonOut = opt("--json", null);
const doc = opt("--doc", null);
const lighthouseCli = path.join(b.buildWeb, "node", "node_modules", "lighthouse", "cli", "index.js");
const result = { site, runs, loadAverage: os.loadavg()[0], longTasks: [], lighthouse: [] };

const server = await serve(site, 0, "127.0.0.1");
const url = `http://127.0.0.1:${server.address().port}/`;

// --- long tasks at the machine's own speed --------------------------------------------------
const session = await b.start();
try {
  for (let i = 0; i < runs; i++) {
    const context = await session.browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate(b.phone);
    await page.evaluateOnNewDocument(() => {
      window.benchLongTasks = [];
      new PerformanceObserver((list) => {
        for (const e of list.getEntries())
          window.benchLongTasks.push({ start: Math.round(e.startTime), ms: Math.round(e.duration) });
      }).observe({ type: "longtask", buffered: true });
    });
    await page.goto(url, { waitUntil: "domcontentloaded" });
    await page.waitForFunction(() => window.clusterpop !== undefined, { timeout: 60000 });
    // The menu found by polling the page's clock, not by running frames of our own.
    const t = await page.evaluate(async () => {
      const ready = await window.clusterpop.ready.then(() => performance.now());
      for (;;) {
        const d = JSON.parse(await window.clusterpop.command("dump"));
        if (d.panels.PanelMain === "shown") return { ready, menu: performance.now() };
        await new Promise((r) => setTimeout(r, 50));
      }
    });
    await new Promise((r) => setTimeout(r, 2000));
    const tasks = await page.evaluate(() => window.benchLongTasks);
    result.longTasks.push({ firstFrameMs: Math.round(t.ready), menuMs: Math.round(t.menu), tasks });
    await context.close();
  }
} finally {
  await session.close();
}

// --- Lighthouse -----------------------------------------------------------------------------
if (!fs.existsSync(lighthouseCli)) {
  console.error(`lighthouse is not installed in ${b.buildWeb}/node (make bench-web installs it)`);
  process.exit(1);
}
const chromeFlags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
// Chromium's sandbox refuses to run as root; everyone else keeps it.
if (process.getuid && process.getuid() === 0) chromeFlags.push("--no-sandbox");
for (let i = 0; i < runs; i++) {
  const out = path.join(os.tmpdir(), `clusterpop-lighthouse-${process.pid}-${i}.json`);
  // Not spawnSync: the server answers from this process's event loop.
  const r = await new Promise((resolve) => {
    const p = spawn(process.execPath, [lighthouseCli, url, "--quiet", "--output=json",
      `--output-path=${out}`, `--chrome-flags=${chromeFlags.join(" ")}`,
      "--only-categories=performance,accessibility,best-practices,seo"],
    { env: { ...process.env, CHROME_PATH: process.env.CHROME_PATH || "/usr/bin/chromium" },
      stdio: ["ignore", "ignore", "pipe"] });
    let stderr = "";
    p.stderr.on("data", (c) => (stderr += c));
    const timer = setTimeout(() => p.kill(), 300000);
    p.on("exit", (status) => {
      clearTimeout(timer);
      resolve({ status, stderr });
    });
  });
  if (r.status !== 0 || !fs.existsSync(out)) {
    console.error(`lighthouse failed (${r.status}): ${(r.stderr || "").trim().split("\n").slice(-5).join("\n")}`);
    process.exit(1);
  }
  const lhr = JSON.parse(fs.readFileSync(out, "utf8"));
  fs.rmSync(out, { force: true });
  const a = (id) => lhr.audits[id];
  const failing = Object.entries(lhr.audits)
    .filter(([, x]) => x.score !== null && x.score < 0.9 &&
            !["informative", "notApplicable", "manual"].includes(x.scoreDisplayMode))
    .map(([id]) => id);
  result.lighthouse.push({
    version: lhr.lighthouseVersion,
    scores: Object.fromEntries(Object.entries(lhr.categories).map(([k, c]) => [k, Math.round(c.score * 100)])),
    fcpMs: Math.round(a("first-contentful-paint").numericValue),
    lcpMs: Math.round(a("largest-contentful-paint").numericValue),
    tbtMs: Math.round(a("total-blocking-time").numericValue),
    siMs: Math.round(a("speed-index").numericValue),
    cls: a("cumulative-layout-shift").numericValue,
    transferBytes: a("total-byte-weight").numericValue,
    failing,
  });
}
server.close();

// --- report ---------------------------------------------------------------------------------
const range = (v, f = (x) => x) => {
  const lo = Math.min(...v), hi = Math.max(...v);
  return lo === hi ? f(lo) : `${f(lo)}–${f(hi)}`;
};
const sec = (v) => (v / 1000).toFixed(1) + " s";
const lh = result.lighthouse;
const lines = [];
lines.push(`Lighthouse ${lh[0].version}, mobile emulation (simulated slow 4G, 4× CPU slowdown), ${runs} runs against \`tools/web/serve.mjs\` ` +
           `(load average ${result.loadAverage.toFixed(0)} at the start, on ${os.cpus().length} cores):`);
lines.push("");
lines.push("| Performance | Accessibility | Best Practices | SEO | FCP | LCP | TBT | SI | CLS | transfer |");
lines.push("|---|---|---|---|---|---|---|---|---|---|");
lines.push(`| ${range(lh.map((r) => r.scores.performance))} | ${range(lh.map((r) => r.scores.accessibility))} | ` +
           `${range(lh.map((r) => r.scores["best-practices"]))} | ${range(lh.map((r) => r.scores.seo))} | ` +
           `${range(lh.map((r) => r.fcpMs), sec)} | ${range(lh.map((r) => r.lcpMs), sec)} | ` +
           `${range(lh.map((r) => r.tbtMs), (v) => v + " ms")} | ${range(lh.map((r) => r.siMs), sec)} | ` +
           `${range(lh.map((r) => r.cls), (v) => v.toFixed(3))} | ` +
           `${range(lh.map((r) => r.transferBytes), (v) => (v / 1e6).toFixed(2) + " MB")} |`);
const failing = [...new Set(lh.flatMap((r) => r.failing))];
if (failing.length) lines.push("", `Audits under 0.9 in some run: ${failing.map((f) => "`" + f + "`").join(", ")}.`);
lines.push("");
lines.push(`Long tasks (over 50 ms) from navigation to two seconds after the main menu, headless Chromium at this machine's speed, ${runs} fresh profiles:`);
lines.push("");
lines.push("| run | first frame | main menu | long tasks | longest | their time over 50 ms |");
lines.push("|---|---|---|---|---|---|");
result.longTasks.forEach((r, i) => {
  const longest = r.tasks.length ? Math.max(...r.tasks.map((t) => t.ms)) : 0;
  const blocking = r.tasks.reduce((s, t) => s + Math.max(0, t.ms - 50), 0);
  lines.push(`| ${i + 1} | ${r.firstFrameMs} ms | ${r.menuMs} ms | ${r.tasks.length} | ${longest} ms | ${blocking} ms |`);
});
const text = lines.join("\n");
console.log(text);
for (const r of result.longTasks) console.log("  long tasks:", JSON.stringify(r.tasks));
if (jsonOut) fs.writeFileSync(jsonOut, JSON.stringify(result, null, 2));
if (doc) {
  const md = fs.readFileSync(doc, "utf8");
  const begin = "<!-- lighthouse:begin -->", end = "<!-- lighthouse:end -->";
  const i = md.indexOf(begin), j = md.indexOf(end);
  if (i < 0 || j < i) {
    console.error(`${doc} has no ${begin} ... ${end} block`);
    process.exit(1);
  }
  fs.writeFileSync(doc, md.slice(0, i + begin.length) + "\n" + text + "\n" + md.slice(j));
  console.log(`written into ${doc}`);
}
