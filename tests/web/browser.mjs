// SPDX-License-Identifier: MIT
// The browser the web tests and benchmarks drive: Debian's chromium, headless, through
// puppeteer-core (installed into the web build folder by tools/web/build-deps.sh), with a
// phone's screen: 390 x 844 CSS pixels at ratio 3, touch events.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { serve } from "../../tools/web/serve.mjs";

const here = path.dirname(new URL(import.meta.url).pathname);
export const root = path.resolve(here, "../..");
export const buildWeb = process.env.CLUSTERPOP_WEB_BUILD || path.join(root, "build-web");
export const siteDir = path.join(buildWeb, "site");

const require = createRequire(path.join(buildWeb, "node", "package.json"));
let puppeteer;
try {
  puppeteer = require("puppeteer-core");
} catch {
  throw new Error(`puppeteer-core is not installed in ${buildWeb}/node: run make web`);
}

export const phone = {
  viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  userAgent:
    "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
    "Chrome/126.0 Mobile Safari/537.36",
};

function chromiumPath() {
  for (const p of [process.env.CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"])
    if (p && fs.existsSync(p)) return p;
  throw new Error("chromium is not installed (Debian package chromium; make web installs it)");
}

// A served site (`site`, the web build's by default) and a browser with its own fresh profile;
// `args` are more browser switches.
export async function start({ lang, args: extra = [], site = siteDir } = {}) {
  if (!fs.existsSync(path.join(site, "index.html")))
    throw new Error(`no web site in ${site}: run make web`);
  const server = await serve(site, 0, "127.0.0.1");
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "clusterpop-chromium-"));
  const args = [
    "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--autoplay-policy=no-user-gesture-required", "--no-first-run", "--no-default-browser-check",
    "--disable-background-networking", "--mute-audio",
  ];
  // Chromium's sandbox refuses to run as root; everyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  if (lang) args.push(`--lang=${lang}`);
  args.push(...extra);
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, userDataDir: profile,
    protocolTimeout: 120000,
  });
  const close = async () => {
    await browser.close().catch(() => {});
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, url, server, close };
}

// A page of the site with the phone's screen, touch and (optionally) languages.
export async function openPage(session, { lang, offline } = {}) {
  const page = await session.browser.newPage();
  await page.emulate(phone);
  if (lang) {
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setUserAgentOverride", {
      userAgent: phone.userAgent, acceptLanguage: lang,
    });
    await page.setExtraHTTPHeaders({ "Accept-Language": lang });
  }
  page.logs = [];
  page.on("console", (m) => page.logs.push(`${m.type()}: ${m.text()}`));
  page.on("pageerror", (e) => page.logs.push(`pageerror: ${e.message}`));
  if (offline) await page.setOfflineMode(true);
  return page;
}

// Navigates and waits until window.clusterpop.ready (the first frame drawn).
export async function load(page, url, timeout = 60000) {
  await page.goto(url, { waitUntil: "load", timeout });
  await page.waitForFunction(() => window.clusterpop !== undefined, { timeout });
  await page.evaluate(() => window.clusterpop.ready);
}

export async function command(page, line) {
  return page.evaluate((l) => window.clusterpop.command(l), line);
}
export async function dump(page) {
  return JSON.parse(await command(page, "dump"));
}

// Runs frames until `pred(dump)` holds; the last dump, or an error naming `what`.
export async function waitForState(page, pred, what, maxFrames = 1800) {
  let d = await dump(page);
  for (let n = 0; n < maxFrames && !pred(d); n += 10) {
    await command(page, "frames 10");
    d = await dump(page);
  }
  if (!pred(d)) throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(d).slice(0, 2000)}`);
  return d;
}

// CSS pixel of a canvas point (canvas units, origin at the centre, +Y up) on the page, by the
// dump's `screen`: the canvas fills the page, `scale` CSS px to a canvas unit.
export async function canvasToPage(page, x, y) {
  const { screen } = await dump(page);
  return {
    x: (x + screen.canvas[0] / 2) * screen.scale,
    y: (screen.canvas[1] / 2 - y) * screen.scale,
  };
}

export const P = "Canvas/PanelsRoot/";
export const kWorldPerUnit = 10 / 1920;

// A real touch (touchstart and touchend) at a canvas point.
export async function touch(page, x, y) {
  const p = await canvasToPage(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
}
// A real touch at the centre of the active button at `path`.
export async function touchButton(page, path) {
  const d = await dump(page);
  const c = d.buttonCentres[path];
  if (!c) throw new Error(`no active button ${path}; buttons: ${d.buttons.join(", ")}`);
  await touch(page, c.x, c.y);
}

// Groups of same-coloured touching balls (indices into `balls`), largest first. Neighbours on
// the board sit one ball spacing apart, the smallest distance between any two balls.
export function clusters(balls) {
  let spacing = Infinity;
  for (let i = 0; i < balls.length; i++)
    for (let j = i + 1; j < balls.length; j++)
      spacing = Math.min(spacing, Math.hypot(balls[i].x - balls[j].x, balls[i].y - balls[j].y));
  const seen = new Set();
  const out = [];
  for (let i = 0; i < balls.length; i++) {
    if (seen.has(i)) continue;
    const group = [i];
    seen.add(i);
    for (let k = 0; k < group.length; k++) {
      const a = balls[group[k]];
      for (let j = 0; j < balls.length; j++) {
        const c = balls[j];
        if (!seen.has(j) && c.type === a.type && Math.hypot(a.x - c.x, a.y - c.y) <= spacing * 1.1) {
          seen.add(j);
          group.push(j);
        }
      }
    }
    out.push(group);
  }
  return out.sort((a, b) => b.length - a.length);
}

export function errorsIn(d) {
  return d.log.filter((l) => l.level === "error");
}

// Colour statistics of a band of the page's screenshot (fractions of its height), decoded by
// the browser itself: distinct colours (4 bits a channel), the share of strongly coloured
// pixels and the spread of brightness.
export async function screenshotStats(page, from, to) {
  const png = await page.screenshot({ encoding: "base64" });
  return page.evaluate(async (data, from, to) => {
    const img = new Image();
    img.src = "data:image/png;base64," + data;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const y0 = Math.round(img.height * from), y1 = Math.round(img.height * to);
    const px = g.getImageData(0, y0, img.width, y1 - y0).data;
    const colours = new Set();
    let saturated = 0, n = 0, sum = 0, sum2 = 0;
    for (let i = 0; i < px.length; i += 4 * 7) {
      const r = px[i], gg = px[i + 1], bb = px[i + 2];
      colours.add((r >> 4) * 256 + (gg >> 4) * 16 + (bb >> 4));
      if (Math.max(r, gg, bb) - Math.min(r, gg, bb) > 100) saturated++;
      const l = 0.3 * r + 0.59 * gg + 0.11 * bb;
      sum += l;
      sum2 += l * l;
      n++;
    }
    return { w: img.width, h: img.height, colours: colours.size,
             saturated: saturated / n, sd: Math.sqrt(sum2 / n - (sum / n) ** 2) };
  }, png, from, to);
}
