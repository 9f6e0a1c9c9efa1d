// Pictures of the page as a first visit sees it, on a desktop (1280 x 900)
// and on a phone (390 x 844, three device pixels a pixel, touch), for
// bench/RESULTS.md: each in a fresh profile, 8 s after the page opened.
//   node bench/web_screens.mjs LABEL   (after scripts/web.sh --build and npm ci in tests/web)
// writes bench/screens/LABEL-desktop.png, LABEL-phone.png, LABEL-landscape.png
// and, where the page has the phone's text field, LABEL-phone-name.png (F3 asked);
// where the page shows the program's words in readable type, a walk on:
// LABEL-phone-help.png (F1), LABEL-phone-list.png (F4, Enter),
// LABEL-phone-closing.png (Esc), LABEL-desktop-keys.png (the key bar on) and
// LABEL-desktop-closing.png (Esc).
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launchBrowser, serveSite, sleep } from "../tests/web/support.mjs";

const label = process.argv[2] || "now";
const folder = path.join(path.dirname(fileURLToPath(import.meta.url)), "screens");
fs.mkdirSync(folder, { recursive: true });

const served = await serveSite();
const browser = await launchBrowser();
const sizes = {
  desktop: { width: 1280, height: 900, deviceScaleFactor: 1 },
  phone: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  landscape: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
};

for (const [name, viewport] of Object.entries(sizes)) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.goto(`${served.url}?seed=1`);
  await page.waitForFunction(() => typeof Plinkart === "object" && Plinkart.running && !Plinkart.canvas.hidden,
                             { timeout: 60000 });
  await sleep(8000);
  // A phone's picture at one image pixel a CSS pixel keeps the files small.
  const clip = { x: 0, y: 0, width: viewport.width, height: viewport.height, scale: 1 / viewport.deviceScaleFactor };
  await page.screenshot({ path: path.join(folder, `${label}-${name}.png`), clip });
  const shot = (what) => page.screenshot({ path: path.join(folder, `${label}-${name}-${what}.png`), clip });
  const tap = async (key) => {
    const box = await page.$eval(`#keybar button[data-key="${key}"]`, (button) => button.getBoundingClientRect().toJSON());
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  };
  const shown = (selector) => page.waitForFunction((selector) => !document.querySelector(selector).hidden,
                                                   { timeout: 10000 }, selector);
  if (name === "phone" && (await page.$("#answer"))) {
    await tap("F3");
    await shown("#ask");
    await shot("name");
  }
  const gone = (selector) => page.waitForFunction((selector) => document.querySelector(selector).hidden,
                                                  { timeout: 10000 }, selector);
  if (name === "phone" && (await page.$("#readout"))) {
    await tap("Esc");
    await gone("#ask");  // the key bar moves up under the finger
    await tap("F1");
    await shown("#words");
    await shot("help");
    await tap("Esc");
    await gone("#words");
    await tap("F4");
    await tap("Enter");
    await shown("#choices");
    await shot("list");
    await tap("Esc");
    await gone("#choices");
    await tap("Esc");
    await shown("#closing");
    await shot("closing");
  }
  if (name === "desktop" && (await page.$("#readout"))) {
    await page.click("#keys");
    await sleep(1000);
    await shot("keys");
    await page.click("#keys");
    // The first Esc may end the title show rather than the program.
    for (let i = 0; i < 3 && (await page.$eval("#closing", (page) => page.hidden)); ++i) {
      await page.keyboard.press("Escape");
      await sleep(1500);
    }
    await shown("#closing");
    await shot("closing");
  }
  await context.close();
}
await browser.close();
served.server.close();
console.log(`bench/screens/${label}-*.png written`);
