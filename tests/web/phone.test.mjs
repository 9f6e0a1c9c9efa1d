// The page on a phone (390 x 844, touch) and on a desktop (1280 x 900): where
// the picture is small, what the program writes shows in type a person can
// read and its list of drawings is rows a finger picks; Leave stands apart
// from Help; Esc closes the share box first; Open shows what it opened; a
// refusal stays until the person closes it; a seeded visit keeps the drawing
// in progress before it starts anew.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { canvasMatches, lacks, launchBrowser, notices, openProgram, programShown, root, runHeadless, servedInBrowser }
  from "./support.mjs";

const context = servedInBrowser({ touchScreen: true });
const phone = { skip: lacks("phone") };
const seed = 4;
const kDesktop = { width: 1280, height: 900 };

async function openPhone() {
  const page = await context.browser.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.goto(`${context.url}?seed=${seed}`);
  await programShown(page);
  return page;
}

async function tap(page, selector) {
  const box = await page.$eval(selector, (element) => element.getBoundingClientRect().toJSON());
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}
const tapKey = (page, key) => tap(page, `#keybar button[data-key="${key}"]`);

// An element's text, its type's size in CSS pixels, and its box.
const readable = (page, selector) => page.$eval(selector, (element) => ({
  text: element.textContent, size: parseFloat(getComputedStyle(element).fontSize),
  box: element.getBoundingClientRect().toJSON(), shown: !element.closest("[hidden]") && element.offsetHeight > 0,
}));

test("on a phone the status line, a help page and the list of drawings can be read, and a tapped name loads",
     phone, async () => {
  const headless = runHeadless(["--seed", String(seed), "--keys",
    "Right wait:500 F4 Enter wait:800 \"RIVER\" Enter wait:1000 shot:river.png Esc"]);
  const page = await openPhone();
  await tapKey(page, "\u2192");
  await page.waitForFunction(() => /Tempo/.test(document.getElementById("status-text").textContent));
  const status = await readable(page, "#status-text");
  assert.ok(status.shown && status.size >= 14 && status.box.height >= 14, JSON.stringify(status));
  // Mode, colour, tempo and name, and for a screen reader the same words, without the makers' notice.
  assert.match(status.text, /^Move +RED Tempo: 150 Trans 34 plinka$/);
  assert.equal(await page.$eval("#spoken", (region) => region.textContent), status.text);

  // Leave is the bar's last key, away from Help, its first.
  const keys = await page.$$eval("#keybar button", (buttons) => buttons.map((button) => button.dataset.key));
  assert.equal(keys[0], "F1");
  assert.equal(keys.at(-1), "Esc");

  await tapKey(page, "F1");
  await page.waitForFunction(() => !document.getElementById("words").hidden);
  const help = await readable(page, "#words");
  assert.ok(help.size >= 14, JSON.stringify(help));
  assert.match(help.text, /^PLINKART HELP/);
  assert.match(await page.$eval("#spoken", (region) => region.textContent), /Plinkart is music you draw/);
  await tapKey(page, "Esc");  // back from help, as Esc does there
  await page.waitForFunction(() => document.getElementById("words").hidden);
  assert.equal(await page.evaluate(() => Plinkart.running), true);

  await tapKey(page, "F4");
  await tapKey(page, "Enter");
  await page.waitForFunction(() => !document.getElementById("choices").hidden);
  const rows = await page.$$eval("#choices button", (buttons) =>
    buttons.map((button) => ({ name: button.textContent, height: button.getBoundingClientRect().height,
                               size: parseFloat(getComputedStyle(button).fontSize) })));
  assert.ok(rows.some((row) => row.name === "RIVER"), JSON.stringify(rows));
  for (const row of rows) assert.ok(row.height >= 44 && row.size >= 14, JSON.stringify(row));
  assert.match(await page.$eval("#spoken", (region) => region.textContent), /^Select a name to load: .*RIVER/);

  const river = rows.findIndex((row) => row.name === "RIVER");
  await tap(page, `#choices button:nth-child(${river + 1})`);
  await page.waitForFunction(() => /RIVER\.pic$/.test(document.getElementById("status-text").textContent));
  assert.equal(await page.$eval("#choices", (list) => list.hidden), true);
  assert.equal(await canvasMatches(page, path.join(headless, "river.png")), 0, "the drawing tapped is loaded");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("Esc with the share box open closes only the box; the closing page says what Start again does", async () => {
  const page = await openProgram(context.browser, `${context.url}?seed=${seed}`, { ...kDesktop, firstKey: "ArrowRight" });
  await page.click("#share");
  await page.waitForFunction(() => !document.getElementById("share-box").hidden);
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => document.getElementById("share-box").hidden);
  assert.equal(await page.evaluate(() => Plinkart.running && document.getElementById("closing").hidden), true);

  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("closing").hidden);
  const closing = await page.$eval("#closing", (element) => element.textContent);
  assert.match(closing, /Start again opens Plinkart once more/);
  // A page has no README, command line or printer to speak of.
  assert.doesNotMatch(closing, /README|--help|print/);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a drawing opened is shown at once, once the person lets it replace the drawing in progress", async () => {
  const river = fs.readFileSync(path.join(root, "assets/drawing/RIVER.pic"));
  const headless = runHeadless(["--seed", String(seed), "--keys", "Right Esc"]);
  fs.writeFileSync(path.join(headless, "drawing", "tune.pic"), river);
  runHeadless(["--seed", String(seed), "--keys", "Right wait:500 F4 \"tune\" Enter wait:1000 shot:tune.png Esc"],
              headless);

  const page = await openProgram(context.browser, `${context.url}?seed=${seed}`, { ...kDesktop, firstKey: "ArrowRight" });
  const asked = [];
  page.on("dialog", (dialog) => {
    asked.push(dialog.message());
    return dialog.accept();
  });
  await page.keyboard.press("Enter");  // a dot painted: a drawing in progress, not saved
  await page.waitForFunction(() => Plinkart.storage.touched);
  const work = await page.evaluate(() => Plinkart.files.current().text);
  await page.evaluate((bytes) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], "tune.pic"));
    window.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, cancelable: true }));
  }, [...river]);
  await page.waitForFunction(() => /tune\.pic$/.test(document.getElementById("status-text").textContent));
  assert.equal(asked.length, 1);
  assert.match(asked[0], /Open tune\.pic in place of your drawing\?/);
  assert.equal(await canvasMatches(page, path.join(headless, "tune.png")), 0, "the drawing opened is shown");
  const { notice } = await notices(page);
  const [, kept] = notice.match(/^tune\.pic is in the drawing folder: it is open; your drawing is kept as (\S+\.pic)/) || [];
  assert.ok(kept, notice);
  assert.equal(await page.evaluate((name) => new TextDecoder().decode(Plinkart.FS.readFile("/home/web_user/drawing/" + name)), kept),
               work);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a refusal stays on screen beside later notices until the person closes it", async () => {
  const page = await openProgram(context.browser, `${context.url}#name=broken&pic=AAAA`, kDesktop);
  // A busy browser's storage may refuse too: each refusal stands on its own line.
  const linkRefused = async () => (await notices(page)).refusals.filter((line) => /^The link could not be read/.test(line));
  assert.equal((await linkRefused()).length, 1);
  await page.evaluate(() => Plinkart.warn("A later notice"));
  assert.equal((await notices(page)).notice, "A later notice");
  assert.equal((await linkRefused()).length, 1, "the refusal stands beside the later notice");
  await page.waitForFunction(() => document.getElementById("notice").hidden, { timeout: 20000 });
  assert.equal((await linkRefused()).length, 1, "the refusal outlasts the notice after it");
  await page.evaluate(() => [...document.querySelectorAll("#refusals > div")]
    .find((line) => /link could not be read/.test(line.textContent)).querySelector("button").click());
  assert.deepEqual(await linkRefused(), []);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a seeded visit keeps the drawing in progress in the drawing folder before it starts anew", async () => {
  const browser = await launchBrowser();  // a profile of its own
  // Closed whatever happens: a browser left open keeps the test file from ending.
  try {
    const first = await openProgram(browser, context.url, kDesktop);
    await first.keyboard.press("ArrowRight");
    await first.keyboard.press("Enter");
    await first.waitForFunction(() => Plinkart.storage.touched);
    await first.evaluate(() => Plinkart.storage.keepWork());
    const work = await first.evaluate(() => Plinkart.storage.work.text);
    await first.goto(`${context.url}?seed=3`);
    await programShown(first);
    // Said at once, or when a busy browser's storage answers late.
    await first.waitForFunction(() => /drawing is kept as \S+\.pic/i.test(document.getElementById("notice").textContent),
                                { timeout: 20000 }).catch(() => {});
    const { notice } = await notices(first);
    const [, kept] = notice.match(/drawing is kept as (\S+\.pic)/i) || [];
    assert.ok(kept, notice);
    await first.keyboard.press("ArrowRight");
    // Stored as the drawing folder's other files are.
    const record = await first.evaluate(async (name) => {
      await Plinkart.storage.settled();
      const read = Plinkart.storage.database.transaction("FILE_DATA").objectStore("FILE_DATA")
        .get(`${Plinkart.storage.home}/drawing/${name}`);
      await new Promise((resolve, reject) => { read.onsuccess = resolve; read.onerror = reject; });
      return read.result ? new TextDecoder().decode(read.result.contents) : "";
    }, kept);
    assert.equal(record, work);
    if (!lacks("thirdVisit")) {
      await first.goto(context.url);
      await programShown(first);
      assert.equal(await first.evaluate((name) => new TextDecoder().decode(Plinkart.FS.readFile("/home/web_user/drawing/" + name)), kept),
                   work);
    }
  } finally {
    await browser.close();
  }
});
