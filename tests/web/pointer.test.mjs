// Clicks at cell centres paint those cells whatever the page's zoom: the
// pointer is turned into picture pixels through the same layout as the window.
// Every click is kept, with the sound running and with a sound that never
// starts. And an idle editor hands the page control a frame at a time, no more often.
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import { canvasMatches, inputTaken, lacks, openProgram, pagePointOf, runHeadless, servedInChromium,
         sleep } from "./support.mjs";

const chromium = servedInChromium();

const cells = [[84, 50], [114, 80], [204, 140]];

// Page sizes in CSS pixels and device pixels per CSS pixel: the picture at
// scale 1 and at scale 3 on a screen of twice the density.
for (const zoom of [{ width: 1000, height: 800, scale: 1 }, { width: 1100, height: 800, scale: 2 }]) {
  test(`clicks paint the cells under them at ${zoom.width} x ${zoom.height}, ${zoom.scale} device pixels a pixel`,
       { skip: zoom.scale !== 1 && lacks("deviceScale") }, async () => {
    const tokens = cells.map(([x, y]) => `click:${x},${y} wait:1000`).join(" ");
    const headless = runHeadless(["--seed", "3", "--keys", `d wait:500 ${tokens} shot:clicked.png Esc`]);
    const page = await openProgram(chromium.browser, `${chromium.url}?seed=3`, zoom);
    await page.keyboard.press("d");
    // A busy page may not have taken the key yet: a click before it would only move the cursor.
    await page.waitForFunction(() => document.getElementById("spoken").textContent.startsWith("Draw"), { timeout: 15000 });
    for (const [x, y] of cells) {
      const point = await pagePointOf(page, x, y);
      await page.mouse.click(point.x, point.y, { delay: 50 });
      // The program keeps every click and acts on each in turn.
      await inputTaken(page);
    }
    const differing = await canvasMatches(page, path.join(headless, "clicked.png"));
    assert.equal(differing, 0, `${differing} pixels differ from ${headless}/clicked.png`);
    await page.close();
  });
}

// A browser without a sound device: resume() neither succeeds nor fails.
function soundNeverStarts() {
  window.resumes = 0;
  AudioContext.prototype.resume = () => {
    ++window.resumes;
    return new Promise(() => {});
  };
}

for (const [sound, stub] of [["running", null], ["that never starts", soundNeverStarts]]) {
  test(`two clicks 600 ms apart both paint, with a sound ${sound}`, { skip: stub !== null && lacks("preload") }, async () => {
    const [first, second] = cells;
    const headless = runHeadless(["--seed", "3", "--keys",
                                  `d wait:500 click:${first} wait:600 click:${second} wait:1500 shot:clicked.png Esc`]);
    const page = await openProgram(chromium.browser, `${chromium.url}?seed=3`);
    if (stub) {
      await page.evaluateOnNewDocument(stub);
      await page.reload();
      await page.waitForFunction(() => typeof Plinkart === "object" && Plinkart.running && !Plinkart.canvas.hidden,
                                 { timeout: 30000 });
    }
    await page.keyboard.press("d");
    if (!stub) await page.waitForFunction(() => Plinkart.sound.state === "running", { timeout: 10000 });
    await page.waitForFunction(() => document.getElementById("spoken").textContent.startsWith("Draw"),
                               { timeout: 15000 });
    for (const [i, [x, y]] of [first, second].entries()) {
      // The time between the clicks is what this test is about, as in its headless run.
      if (i > 0) await sleep(600);
      const point = await pagePointOf(page, x, y);
      await page.mouse.click(point.x, point.y);
    }
    const differing = await canvasMatches(page, path.join(headless, "clicked.png"));
    assert.equal(differing, 0, `${differing} pixels differ from ${headless}/clicked.png`);
    // A sound that never starts is asked to once, not at every key and click.
    if (stub) assert.equal(await page.evaluate(() => window.resumes), 1);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

test("arrow keys in Move mode move the driver's pointer, drawn over the picture and not in it", async () => {
  const headless = runHeadless(["--seed", "3", "--keys", "Right wait:500 Right Right Down Down wait:500 shot:moved.png Esc"]);
  const page = await openProgram(chromium.browser, `${chromium.url}?seed=3`);
  for (const key of ["ArrowRight", "ArrowRight", "ArrowRight", "ArrowDown", "ArrowDown"]) {
    await page.keyboard.press(key);
    await inputTaken(page);
  }
  const differing = await canvasMatches(page, path.join(headless, "moved.png"));
  assert.equal(differing, 0, `${differing} pixels differ from ${headless}/moved.png`);
  // Its tip on the centre of cell (4, 3), picture pixel (54, 36), where the program put it.
  await page.waitForFunction(() => {
    const pointer = document.getElementById("pointer"), box = Plinkart.canvas.getBoundingClientRect();
    const at = pointer.getBoundingClientRect();
    const x = (at.left - box.left) * Plinkart.canvas.width / box.width;
    const y = (at.top - box.top) * Plinkart.canvas.height / box.height;
    return !pointer.hidden && Math.abs(x - 54) < 0.01 && Math.abs(y - 36) < 0.01;
  }, { timeout: 15000 });
  // Over the picture the system pointer gives way to the driver's.
  assert.equal(await page.evaluate(() => getComputedStyle(Plinkart.canvas).cursor), "none");
  await page.close();
});

test("an idle editor hands control back about once a frame, not in a busy loop", async () => {
  const page = await openProgram(chromium.browser, `${chromium.url}?seed=3`);
  await page.keyboard.press("ArrowRight");  // the title's players stop: the editor waits for keys
  await page.waitForFunction(() => Plinkart.files.current().name === Plinkart.program.rules.defaultName);
  const waits = await page.evaluate(async () => {
    const wait = Plinkart.input.wait;
    const asked = [];
    Plinkart.input.wait = (ms) => { asked.push(ms); return wait(ms); };
    // The measure is hand-backs a second: the time is the input.
    await new Promise((resolve) => setTimeout(resolve, 2000));
    Plinkart.input.wait = wait;
    return asked;
  });
  // A frame is 16 ms: two seconds hold at most about 125 hand-backs, each a
  // wait of several milliseconds.
  assert.ok(waits.length > 0 && waits.length < 200, `${waits.length} hand-backs in 2 s`);
  const average = waits.reduce((sum, ms) => sum + ms, 0) / waits.length;
  assert.ok(average >= 10, `hand-backs of ${average.toFixed(1)} ms on average`);
  await page.close();
});
