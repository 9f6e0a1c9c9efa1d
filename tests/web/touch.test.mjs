// A phone: the on-screen key bar sends the keys a keyboard sends and a tap on
// a dot is a click (the same pixels as the headless program's keys and
// clicks); the bar hides when asked and when a real keyboard is used; the
// picture comes first and fills the phone's width, or its height when turned;
// a question brings up the phone's own keyboard, and a tap on a listed name
// loads it.
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import { canvasMatches, inputTaken, lacks, pagePointOf, programShown, runHeadless,
         servedInChromium } from "./support.mjs";

const context = servedInChromium({ touchScreen: true });
const phone = { skip: lacks("phone") };

const seed = 4;
const kPortrait = { width: 390, height: 844 };
const kLandscape = { width: 844, height: 390 };

async function openPhone(scale, size = kPortrait) {
  const page = await context.browser.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.setViewport({ ...size, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
  await page.goto(`${context.served.url}?seed=${seed}`);
  await programShown(page);
  return page;
}

async function tapKey(page, key) {
  const box = await page.$eval(`#keybar button[data-key="${key}"]`, (button) => {
    const rect = button.getBoundingClientRect();
    return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
  });
  await page.touchscreen.tap(box.x, box.y);
  await inputTaken(page);
}

const keybarShown = (page) => page.$eval("#keybar", (bar) => !bar.hidden && bar.getBoundingClientRect().height > 0);
// The drawing as a save would write it (the picture on screen also holds the pointer, wherever it is).
const drawingText = (page) => page.evaluate(() => Plinkart.files.current().text);

test("the key bar's keys and taps on dots do what keys and clicks do", phone, async () => {
  const cell = [114, 80];
  const headless = runHeadless(["--seed", String(seed), "--keys",
    `Right wait:500 Right Down 5 wait:600 a wait:600 shot:keys.png click:${cell} wait:1000 shot:tapped.png ` +
    "Shift-F3 wait:500 shot:template.png Esc wait:300 Esc"]);
  const page = await openPhone(3);
  assert.equal(await keybarShown(page), true, "the bar shows on a touch screen");

  for (const key of ["\u2192", "\u2192", "\u2193", "5", "a"]) await tapKey(page, key);
  assert.equal(await canvasMatches(page, path.join(headless, "keys.png")), 0, "after the bar's keys");

  const point = await pagePointOf(page, ...cell);
  await page.touchscreen.tap(point.x, point.y);
  assert.equal(await canvasMatches(page, path.join(headless, "tapped.png")), 0, "after a tap on a dot");

  await tapKey(page, "Shift");
  await tapKey(page, "F3");
  assert.equal(await canvasMatches(page, path.join(headless, "template.png")), 0, "after Shift and F3");
  await tapKey(page, "Esc");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the picture fills the phone's width, or its height when turned, above keys a finger can hit", phone, async () => {
  for (const [scale, size] of [[3, kPortrait], [1, kPortrait], [3, kLandscape]]) {
    const name = `${size.width} x ${size.height} at ${scale}`;
    const page = await openPhone(scale, size);
    const box = await page.$eval("#screen", (canvas) => canvas.getBoundingClientRect().toJSON());
    const share = Math.max(box.width / size.width, box.height / size.height);
    assert.ok(share >= 0.8, `${name}: the picture takes ${(share * 100).toFixed(0)} % of the screen`);
    assert.ok(box.left >= 0 && box.right <= size.width + 0.5 && box.top >= 0, `${name}: ${JSON.stringify(box)}`);
    // Placed on whole device pixels (as near as layout's 1/64 CSS pixel comes), so that
    // every pixel of the picture keeps its size.
    for (const side of ["left", "top", "width", "height"])
      assert.ok(Math.abs(box[side] * scale - Math.round(box[side] * scale)) < 0.05, `${name}: ${side} ${box[side]}`);
    const bar = await page.$eval("#keybar", (bar) => bar.getBoundingClientRect().toJSON());
    if (size === kPortrait) {
      assert.ok(box.top < 1, `${name}: the picture comes first`);
      assert.ok(bar.top >= box.bottom - 0.5, `${name}: the key bar is under the picture`);
    } else {
      assert.ok(bar.left >= box.right - 0.5, `${name}: the key bar is beside the picture`);
    }
    const small = await page.$$eval("#keybar button, #bar button", (buttons) => buttons
      .map((button) => ({ key: button.textContent, box: button.getBoundingClientRect() }))
      .filter(({ box }) => box.width < 44 || box.height < 44)
      .map(({ key, box }) => `${key} ${box.width.toFixed(0)} x ${box.height.toFixed(0)}`));
    assert.deepEqual(small, [], `${name}: keys smaller than a finger`);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

test("the bar hides when asked and when a real keyboard is used", phone, async () => {
  const page = await openPhone(3);
  const keys = await page.$eval("#keys", (button) => button.getBoundingClientRect().toJSON());
  await page.touchscreen.tap(keys.x + keys.width / 2, keys.y + keys.height / 2);
  assert.equal(await keybarShown(page), false, "hidden by its button");
  await page.touchscreen.tap(keys.x + keys.width / 2, keys.y + keys.height / 2);
  assert.equal(await keybarShown(page), true, "shown by its button");
  await page.keyboard.press("ArrowRight");
  assert.equal(await keybarShown(page), false, "hidden by a real key");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a name typed on the phone's keyboard saves the drawing, and a tap on it in F4's list loads it",
     phone, async () => {
  const page = await openPhone(3);
  for (const key of ["\u2192", "5", "\u2193", "9"]) await tapKey(page, key);
  await tapKey(page, "F3");
  await page.waitForFunction(() => document.activeElement === document.getElementById("answer"));
  assert.equal(await keybarShown(page), true, "typing on the phone keeps the bar");
  await page.keyboard.type("tune");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("ask").hidden && document.activeElement !== Plinkart.answer.field);
  await page.waitForFunction(() => Plinkart.FS.analyzePath(Plinkart.files.folder() + "/tune.pic").exists);
  const saved = await drawingText(page);

  await tapKey(page, "F10");
  await page.waitForFunction(() => document.activeElement === Plinkart.answer.field);
  await page.keyboard.type("y");
  await page.waitForFunction((saved) => Plinkart.files.current().text !== saved, {}, saved);

  await tapKey(page, "F4");
  await page.waitForFunction(() => !document.getElementById("ask").hidden);
  await page.keyboard.press("Enter");
  // Where the list shows the name (the program's own answer there is what the tap must give).
  const spot = await page.waitForFunction(() => {
    for (let y = 0; y < Plinkart.canvas.height; y += 4)
      for (let x = 0; x < Plinkart.canvas.width; x += 8)
        if (Plinkart.program.listedAnswerAt(x, y) === "tune\r") return [x, y];
    return false;
  }, { timeout: 15000 });
  const point = await pagePointOf(page, ...(await spot.jsonValue()));
  await page.touchscreen.tap(point.x, point.y);
  await page.waitForFunction((saved) => Plinkart.files.current().text === saved,
                             { timeout: 15000 }, saved);
  assert.equal(await page.evaluate(() => Plinkart.files.current().name), "tune.pic");
  assert.deepEqual(page.errors, []);
  await page.close();
});
