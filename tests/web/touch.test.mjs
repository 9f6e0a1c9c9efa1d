// A phone: the on-screen key bar sends the keys a keyboard sends and a tap on
// a dot is a click (the same pixels as the headless program's keys and
// clicks); the bar hides when asked and when a real keyboard is used; the
// picture fits the phone's width.
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import { canvasMatches, pagePointOf, programShown, runHeadless, servedInChromium, sleep } from "./support.mjs";

const context = servedInChromium({ touchScreen: true });

const seed = 4;

async function openPhone(scale) {
  const page = await context.browser.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
  await page.goto(`${context.served.url}?seed=${seed}`);
  await programShown(page);
  return page;
}

async function tapKey(page, label) {
  const box = await page.evaluate((label) => {
    const button = [...document.querySelectorAll("#keybar button")].find((b) => b.textContent === label);
    const rect = button.getBoundingClientRect();
    return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
  }, label);
  await page.touchscreen.tap(box.x, box.y);
  await sleep(150);
}

const keybarShown = (page) => page.$eval("#keybar", (bar) => !bar.hidden && bar.getBoundingClientRect().height > 0);

test("the key bar's keys and taps on dots do what keys and clicks do", async () => {
  const cell = [114, 80];
  const headless = runHeadless(["--seed", String(seed), "--keys",
    `Right wait:500 Right Down 5 wait:600 a wait:600 shot:keys.png click:${cell} wait:1000 shot:tapped.png ` +
    "Shift-F3 wait:500 shot:template.png Esc wait:300 Esc"]);
  const page = await openPhone(3);
  assert.equal(await keybarShown(page), true, "the bar shows on a touch screen");

  for (const label of ["\u2192", "\u2192", "\u2193", "5 C\u266f", "a F\u266f"]) await tapKey(page, label);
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

test("the bar hides when asked and when a real keyboard is used, and the picture fits the width", async () => {
  for (const scale of [1, 3]) {
    const page = await openPhone(scale);
    const box = await page.$eval("#screen", (canvas) => canvas.getBoundingClientRect().toJSON());
    assert.ok(box.left >= 0 && box.right <= 390, `${scale}: the picture is within the width: ${JSON.stringify(box)}`);
    // 640 device pixels fit three times 390: the picture at a whole scale; at
    // one device pixel a pixel only a fraction fits, the largest.
    const want = scale === 3 ? 640 / 3 : 390;
    assert.ok(Math.abs(box.width - want) < 1, `${scale}: ${box.width} CSS pixels wide, not ${want}`);
    const stage = await page.$eval("#stage", (stage) => stage.getBoundingClientRect().bottom);
    const bar = await page.$eval("#keybar", (bar) => bar.getBoundingClientRect().top);
    assert.ok(stage <= bar + 0.5, "the picture's stage ends above the key bar");

    const keys = await page.$eval("#keys", (button) => button.getBoundingClientRect().toJSON());
    await page.touchscreen.tap(keys.x + keys.width / 2, keys.y + keys.height / 2);
    assert.equal(await keybarShown(page), false, "hidden by its button");
    await page.touchscreen.tap(keys.x + keys.width / 2, keys.y + keys.height / 2);
    assert.equal(await keybarShown(page), true, "shown by its button");
    await page.keyboard.press("ArrowRight");
    assert.equal(await keybarShown(page), false, "hidden by a real key");
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});
