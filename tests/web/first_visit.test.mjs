// A first visit on a desktop (1280 x 900) and on a phone (390 x 844, touch):
// a shared song plays on and is not replaced by the demo; the picture fills
// the screen; the live region says the program's questions; Tab reaches the
// buttons; notices fade; the closing page shows only the program's last page
// and fits a phone.
import assert from "node:assert/strict";
import { test } from "node:test";
import zlib from "node:zlib";
import { lacks, launchBrowser, programShown, servedInBrowser } from "./support.mjs";

const context = servedInBrowser();
const phoneSkip = lacks("narrowWindow") || lacks("deviceScale");

const kDesktop = { width: 1280, height: 900, deviceScaleFactor: 1 };
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

async function open(viewport, address = "?seed=3") {
  const page = await context.browser.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.setViewport(viewport);
  await page.goto(context.served.url + address);
  await programShown(page);
  return page;
}

const drawingName = (page) => page.evaluate(() => Plinkart.files.current().name);

// First: the profile is new, so the program makes its drawing folder and says so before its screen opens.
test("a notice fades; the closing page has no start-up lines, fits a phone and hides the key bar", { skip: phoneSkip },
     async () => {
  const page = await open(kPhone);
  assert.match(await page.$eval("#first-steps", (line) => line.textContent), /dot.*F5.*F6.*Share/, "the first steps");
  await page.evaluate(() => Plinkart.warn("A notice"));
  await page.waitForFunction(() => document.getElementById("notice").hidden, { timeout: 20000 });

  const keys = await page.$eval("#keybar", (bar) => bar.getBoundingClientRect().toJSON());
  await page.$eval('#keybar button[data-key="Esc"]', (button) => button.click());
  await page.waitForFunction(() => !document.getElementById("closing").hidden);
  const closing = await page.$eval("#closing-text", (text) => ({ text: text.textContent, width: text.scrollWidth }));
  assert.ok(!closing.text.includes("Making directory"), closing.text);
  assert.ok(closing.text.trim().length > 0, "the program's closing page");
  assert.ok(closing.width <= 390, `the closing page is ${closing.width} px wide`);
  const over = await page.evaluate((x, y) => document.elementFromPoint(x, y).closest("#closing") !== null,
                                   keys.x + keys.width / 2, keys.y + keys.height / 2);
  assert.ok(over, "the key bar is under the closing page");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a shared song is still on screen once the demo took over a page opened after it, on a desktop and a phone",
     async () => {
  // A link as Share makes it: the file gzip-compressed in URL-safe base64. A
  // drawing of its own, which no stored picture holds.
  const bytes = Buffer.from("s 3 3\n1 5 9\n4 8 11\n1 5 9\n");
  const pic = zlib.gzipSync(bytes).toString("base64").replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  const pages = [];
  for (const viewport of phoneSkip ? [kDesktop] : [kDesktop, kPhone]) pages.push(await open(viewport, `#name=tune&pic=${pic}`));
  // Without a link the title show runs to its end, then the demo's three idle
  // seconds, then the demo loads a stored picture. A linked page has no title
  // show: its demo, were it to run, would have taken over well before. The
  // page runs in a browser of its own (WebKitGTK runs only the tab in front),
  // closed whatever happens (a WebKit browser left open keeps the file from ending).
  const elsewhere = await launchBrowser();
  try {
    const unlinked = await elsewhere.newPage();
    await unlinked.goto(context.served.url + "?seed=3");
    await programShown(unlinked);
    const title = await drawingName(unlinked);
    assert.match(title, /\.pic$/i, "the title show's picture");
    await unlinked.waitForFunction((title) => Plinkart.files.current().name !== title, { timeout: 60000 }, title);
  } finally {
    await elsewhere.close();
  }
  for (const page of pages) {
    assert.equal(await drawingName(page), "tune.pic", "the demo's pictures never took over");
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

test("on a desktop the picture fills the page, the live region says each question, and Tab reaches every button", async () => {
  const page = await open(kDesktop);
  const box = await page.$eval("#screen", (canvas) => canvas.getBoundingClientRect().toJSON());
  assert.ok(Math.max(box.width / 1280, box.height / 900) >= 0.8, `the picture: ${JSON.stringify(box)}`);
  assert.ok(await page.$eval("#screen", (canvas) => canvas.getAttribute("role") && canvas.getAttribute("aria-label")));

  await page.keyboard.press("F3");
  await page.waitForFunction(() => document.getElementById("spoken").textContent.startsWith("Enter a name for the picture"));
  assert.equal(await page.$eval("#spoken", (region) => region.getAttribute("aria-live")), "polite");
  await page.keyboard.press("Escape");

  const reached = new Set();
  for (let i = 0; i < 12; ++i) {
    await page.keyboard.press("Tab");
    reached.add(await page.evaluate(() => document.activeElement.id));
  }
  for (const id of ["open", "download", "share", "keys", "fullscreen"]) assert.ok(reached.has(id), `Tab reaches ${id}`);
  assert.deepEqual(page.errors, []);
  await page.close();
});
