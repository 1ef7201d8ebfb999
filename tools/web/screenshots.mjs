// SPDX-License-Identifier: MIT
// Screenshots of the site on a phone's screen (390 x 844 CSS pixels at ratio 3) in headless
// Chromium, to look at: the menu, the how-to-play sheet and a level in each language, and the
// menu and a level drawn without WebGL.
//   node tools/web/screenshots.mjs [OUT_DIR]      (default: build-web/shots; make web first)
// With --manifest, the two screenshots the web app manifest names instead, into the site itself
// (make web runs it): the menu on a phone (screenshot-narrow.png, 780 x 1688) and a level on a
// wide screen (screenshot-wide.png, 1280 x 720).
//   node tools/web/screenshots.mjs --manifest [SITE_DIR]
import fs from "node:fs";
import path from "node:path";
import * as b from "../../tests/web/browser.mjs";

const manifest = process.argv[2] === "--manifest";
const out = path.resolve(process.argv[manifest ? 3 : 2] || (manifest ? b.siteDir : path.join(b.buildWeb, "shots")));
fs.mkdirSync(out, { recursive: true });

// A fresh profile in English on a screen of w x h CSS pixels: to the menu, or on to a level.
async function manifestShot(session, { width, height, scale, isMobile, level, file }) {
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: { width, height, deviceScaleFactor: scale, isMobile, hasTouch: isMobile },
                       userAgent: b.phone.userAgent });
  await b.load(page, session.url);
  await b.waitForState(page, (d) => d.panels.PanelMain === "shown", "the main menu");
  if (level) {
    await b.command(page, `click ${b.P}PanelMain/BtnStart`);
    await b.waitForState(page, (d) => d.panels.PanelGuide === "shown", "the how-to-play sheet");
    await b.command(page, `click ${b.P}PanelGuide/card/close`);
    await b.waitForState(page, (d) => d.panels.PanelGuide !== "shown" && d.canPlay, "play");
  }
  await b.command(page, "frames 60");
  await page.screenshot({ path: path.join(out, file) });
  await context.close();
}

if (manifest) {
  const session = await b.start({ site: out });
  try {
    await manifestShot(session, { width: 390, height: 844, scale: 2, isMobile: true, file: "screenshot-narrow.png" });
    await manifestShot(session, { width: 1280, height: 720, scale: 1, isMobile: false, level: true, file: "screenshot-wide.png" });
  } finally {
    await session.close();
  }
  process.exit(0);
}

async function shoot(session, lang, prefix) {
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate(b.phone);
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setUserAgentOverride", { userAgent: b.phone.userAgent, acceptLanguage: lang });
  await b.load(page, session.url);
  await b.waitForState(page, (d) => d.panels.PanelMain === "shown", "the main menu");
  await b.command(page, "frames 60");
  await page.screenshot({ path: path.join(out, `${prefix}-menu.png`) });
  await b.touchButton(page, b.P + "PanelMain/BtnStart");
  await b.waitForState(page, (d) => d.panels.PanelGuide === "shown", "the how-to-play sheet");
  await b.command(page, "frames 40");
  await page.screenshot({ path: path.join(out, `${prefix}-guide.png`) });
  await b.touchButton(page, b.P + "PanelGuide/card/close");
  await b.waitForState(page, (d) => d.panels.PanelGuide !== "shown" && d.canPlay, "play");
  await b.command(page, "frames 40");
  await page.screenshot({ path: path.join(out, `${prefix}-level.png`) });
  await context.close();
}

let session = await b.start();
try {
  for (const [lang, name] of [["en-GB", "en"], ["ms-MY", "ms"], ["fil-PH", "fil"]]) await shoot(session, lang, name);
} finally {
  await session.close();
}
session = await b.start({ args: ["--disable-webgl", "--disable-3d-apis"] });
try {
  await shoot(session, "en-GB", "nowebgl");
} finally {
  await session.close();
}
console.log(`screenshots in ${out}`);
