// SPDX-License-Identifier: MIT
// The built site as an app: its manifest (id, description, category, icons with a maskable one
// on the background colour, screenshots of the sizes it names), the page's description,
// language and zoomable viewport, content-hashed file names that the page and the service
// worker use, precompressed copies that hold the same bytes, and in the browser the loading
// screen painted by the page, no layout shift up to the menu and a canvas that keeps touches.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { execFileSync } from "node:child_process";
import * as b from "./browser.mjs";

const site = b.siteDir;
const read = (f) => fs.readFileSync(path.join(site, f));
const manifest = JSON.parse(read("manifest.webmanifest"));
const page = read("index.html").toString();

// Width and height from a PNG's header.
function pngSize(file) {
  const h = read(file);
  assert.equal(h.subarray(1, 4).toString(), "PNG", `${file} is a PNG`);
  return `${h.readUInt32BE(16)}x${h.readUInt32BE(20)}`;
}

test("the manifest is complete", () => {
  assert.equal(typeof manifest.id, "string");
  assert.ok(manifest.id.length > 0);
  assert.ok(manifest.description.length > 40, "a description that says what the game is");
  assert.deepEqual(manifest.categories, ["games"]);
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.equal(manifest.background_color, manifest.theme_color);
  assert.equal(manifest.display, "standalone");
  const purposes = manifest.icons.map((i) => i.purpose);
  assert.ok(purposes.includes("any") && purposes.includes("maskable"));
  for (const icon of manifest.icons) assert.equal(pngSize(icon.src), icon.sizes, icon.src);
  assert.ok(manifest.icons.some((i) => i.sizes === "512x512" && i.purpose === "any"));
  const forms = manifest.screenshots.map((s) => s.form_factor).sort();
  assert.deepEqual(forms, ["narrow", "wide"]);
  for (const s of manifest.screenshots) {
    assert.equal(pngSize(s.src), s.sizes, s.src);
    const [w, h] = s.sizes.split("x").map(Number);
    assert.equal(s.form_factor === "wide", w > h, `${s.src} is ${s.form_factor}`);
    assert.ok(Math.max(w, h) / Math.min(w, h) <= 2.3, `${s.src}: browsers refuse thinner pictures`);
    assert.ok(s.label);
  }
});

test("the maskable icon's background is the manifest's, everywhere a mask may cut", () => {
  const icon = manifest.icons.find((i) => i.purpose === "maskable");
  const n = Number(icon.sizes.split("x")[0]);
  // Points on and outside the circle of 80 % that every mask keeps: corners, edge middles, and
  // just outside the circle on the diagonals.
  const r = n * 0.41;
  const c = n / 2;
  const points = [[0, 0], [n - 1, 0], [0, n - 1], [n - 1, n - 1], [c, 1], [1, c], [c, n - 2], [n - 2, c],
    ...[[1, 1], [-1, 1], [1, -1], [-1, -1]].map(([dx, dy]) => [c + (dx * r) / Math.SQRT2, c + (dy * r) / Math.SQRT2])]
    .map(([x, y]) => `%[hex:p{${Math.round(x)},${Math.round(y)}}]`);
  const out = execFileSync("convert", [path.join(site, icon.src), "-format", points.join(" "), "info:"]).toString();
  const want = manifest.background_color.slice(1).toUpperCase();
  for (const px of out.trim().split(/\s+/)) assert.equal(px.slice(0, 6), want, `icon pixels ${out}`);
  // And the picture itself is there: the middle is not the background.
  const middle = execFileSync("convert", [path.join(site, icon.src), "-format", `%[hex:p{${c - n / 8},${c - n / 8}}]`, "info:"]).toString();
  assert.notEqual(middle.slice(0, 6), want);
});

test("the page: language, description, a viewport that zooms, the theme colour", () => {
  assert.match(page, /<html lang="en">/);
  const description = /<meta name="description" content="([^"]+)">/.exec(page);
  assert.ok(description && description[1].length > 40);
  const viewport = /<meta name="viewport" content="([^"]+)">/.exec(page)[1];
  assert.match(viewport, /width=device-width/);
  assert.doesNotMatch(viewport, /user-scalable|maximum-scale|minimum-scale/);
  assert.match(page, new RegExp(`<meta name="theme-color" content="${manifest.theme_color}">`));
  assert.doesNotMatch(page, /@[A-Z]+@/, "no placeholder left");
});

test("the big files carry their content's hash, and the page and the service worker use those names", () => {
  const sw = read("sw.js").toString();
  const big = fs.readdirSync(site).filter((f) => /^clusterpop\..*\.(js|wasm|data)$/.test(f));
  assert.deepEqual(big.map((f) => path.extname(f)).sort(), [".data", ".js", ".wasm"]);
  for (const f of big) {
    const hash = crypto.createHash("sha256").update(read(f)).digest("hex").slice(0, 12);
    assert.equal(f, `clusterpop.${hash}${path.extname(f)}`);
    assert.ok(page.includes(`"${f}"`), `index.html names ${f}`);
    assert.ok(sw.includes(`"${f}"`), `sw.js caches ${f}`);
  }
});

test("every compressed copy decodes to its file, and the big ones are there", () => {
  const copies = fs.readdirSync(site).filter((f) => /\.(br|gz)$/.test(f));
  for (const f of ["index.html", "sw.js", "manifest.webmanifest"]) assert.ok(copies.includes(f + ".gz"), f);
  assert.equal(copies.filter((f) => /^clusterpop\..*\.(wasm|data|js)\.br$/.test(f)).length, 3);
  for (const f of copies) {
    const plain = read(f.replace(/\.(br|gz)$/, ""));
    const data = read(f);
    const decoded = f.endsWith(".br") ? zlib.brotliDecompressSync(data) : zlib.gunzipSync(data);
    assert.ok(decoded.equals(plain), `${f} decodes to its file`);
    assert.ok(data.length < plain.length, `${f} is smaller`);
  }
});

// What the first menu does not need: a package of its own, hashed like the others, named by
// the page and the service worker, whose files sit under /assets and are none of the first's.
test("the package fetched after the first menu is hashed, named, and holds whole files under /assets", () => {
  const sw = read("sw.js").toString();
  const [later] = fs.readdirSync(site).filter((f) => /^clusterpop-later\..*\.data$/.test(f));
  assert.ok(later, "a clusterpop-later.<hash>.data");
  const bytes = read(later);
  const hash = crypto.createHash("sha256").update(bytes).digest("hex").slice(0, 12);
  assert.equal(later, `clusterpop-later.${hash}.data`);
  assert.ok(page.includes(`"${later}"`), "index.html names it");
  assert.match(sw, new RegExp(`var LATER = \\["${later.replace(/\./g, "\\.")}"\\]`), "sw.js keeps it");
  assert.equal(bytes.subarray(0, 4).toString(), "CPRG");
  const headerLength = bytes.readUInt32LE(4);
  const list = JSON.parse(bytes.subarray(8, 8 + headerLength).toString());
  assert.equal(8 + headerLength + list.reduce((n, [, size]) => n + size, 0), bytes.length);
  const paths = list.map(([p]) => p);
  for (const p of paths) assert.match(p, /^\/assets\/(Sprites|Sounds|Prefabs)\/[^.][\w/.-]*$/);
  for (const p of ["/assets/Sounds/bgm.wav", "/assets/Prefabs/UI/PanelGame.json",
    "/assets/Prefabs/UI/PanelTumbleMap.json", "/assets/Prefabs/UI/PanelRecords.json"])
    assert.ok(paths.includes(p), `${p} comes later`);
  for (const p of ["/assets/Prefabs/UI/PanelMain.json", "/assets/Sprites/gen/logo.png", "/assets/Sounds/tap.wav"])
    assert.ok(!paths.includes(p), `${p} is the first menu's`);
});

let session;
after(async () => session && session.close());

test("in the browser: the page's loading screen first, no layout shift, the canvas keeps touches", async () => {
  session = await b.start();
  const tab = await b.openPage(session);
  await tab.evaluateOnNewDocument(() => {
    window.shifts = 0;
    new PerformanceObserver((l) => {
      for (const e of l.getEntries()) window.shifts += e.value;
    }).observe({ type: "layout-shift", buffered: true });
  });
  // The resource package held back: the page's own loading screen shows meanwhile.
  await tab.setRequestInterception(true);
  let release;
  const held = new Promise((r) => (release = r));
  tab.on("request", (r) => (/\.data$/.test(r.url()) ? held.then(() => r.continue()) : r.continue()));
  await tab.goto(session.url, { waitUntil: "load" });
  const splash = await tab.evaluate(() => {
    const s = document.getElementById("splash");
    const frame = s.querySelector(".frame").getBoundingClientRect();
    return { shown: !s.hidden, text: document.getElementById("splash-text").textContent,
             background: getComputedStyle(s).backgroundImage,
             frame: [frame.width, frame.height] };
  });
  assert.equal(splash.shown, true);
  assert.equal(splash.text, "Loading...");
  assert.match(splash.background, /gradient/);
  // The frame of the logo, text and bar is the game's 1080 x 1920 reference: as wide as the
  // phone, in the middle.
  assert.ok(Math.abs(splash.frame[0] - 390) < 1 && Math.abs(splash.frame[1] - (390 * 16) / 9) < 1, `${splash.frame}`);
  release();
  await tab.waitForFunction(() => window.clusterpop !== undefined);
  await tab.evaluate(() => window.clusterpop.ready);
  await b.waitForState(tab, (d) => d.panels.PanelMain === "shown", "the main menu");
  const after = await tab.evaluate(() => ({
    splashHidden: document.getElementById("splash").hidden,
    shifts: window.shifts,
    touch: getComputedStyle(document.getElementById("canvas")).touchAction,
  }));
  assert.equal(after.splashHidden, true);
  assert.equal(after.shifts, 0);
  assert.equal(after.touch, "none");
  assert.deepEqual(tab.logs.filter((l) => /^(error|pageerror)/.test(l)), []);
  await tab.close();
});
