// A click or tap on a screen that does not read the buttons (here the help
// page) is dropped when that screen closes: it paints no dot in the editor
// afterwards. A click after it paints; once that one shows, the dropped one
// would have shown too, as the program takes clicks in order.
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import { canvasMatches, lacks, pagePointOf, programShown, runHeadless, servedInBrowser } from "./support.mjs";

const context = servedInBrowser({ touchScreen: true });
const seed = 3;
// Cells (6, 20) and (8, 20), below the notices that may lie over the top of the picture.
const [dropped, kept] = [[84, 274], [114, 274]];

// Waits until cell (1, 1), painted red by Draw mode, shows (or no longer shows).
const redDotShown = (page, shown) => page.waitForFunction((shown) => {
  const [red] = Plinkart.canvas.getContext("2d").getImageData(9, 8, 1, 1).data;
  return (red === 170) === shown;
}, { timeout: 15000 }, shown);

const sizes = [
  { name: "a desktop, clicked", viewport: { width: 1280, height: 900 }, touch: false },
  { name: "a phone, tapped", viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    touch: true, skip: lacks("phone") },
];

for (const size of sizes) {
  test(`on ${size.name}: a click on the help page paints nothing`, { skip: size.skip || false }, async () => {
    const headless = runHeadless(["--seed", String(seed), "--keys",
      `d wait:500 F1 wait:500 Esc wait:500 click:${kept} wait:500 shot:after.png Esc`]);
    const page = await context.browser.newPage();
    await page.setViewport(size.viewport);
    await page.goto(`${context.url}?seed=${seed}`);
    await programShown(page);
    const press = (key) => page.keyboard.press(key);
    const click = async ([x, y]) => {
      const point = await pagePointOf(page, x, y);
      // The tap lands on the picture, where the program takes it as a click.
      assert.ok(await page.evaluate(({ x, y }) => Plinkart.stage.contains(document.elementFromPoint(x, y)), point),
                `(${x}, ${y}) is not on the picture`);
      if (size.touch) await page.touchscreen.tap(point.x, point.y);
      else await page.mouse.click(point.x, point.y);
    };
    await press("d");
    await page.waitForFunction(() => document.getElementById("spoken").textContent.startsWith("Draw"), { timeout: 15000 });
    await press("F1");
    // The page's help differs from the desktop's: it shows once the red dot Draw painted is gone.
    await redDotShown(page, false);
    await click(dropped);
    await press("Escape");
    // The editor is back once its red dot is: the help page has closed, and a
    // click from now on is the editor's.
    await redDotShown(page, true);
    await click(kept);
    const differing = await canvasMatches(page, path.join(headless, "after.png"));
    assert.equal(differing, 0, `${differing} pixels differ from ${headless}/after.png`);
    await page.close();
  });
}
