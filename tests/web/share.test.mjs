// A drawing passed on by a link: a shipped 40 x 30 picture fits in a short
// link, a full 120 x 80 drawing with a 300-entry flash path arrives byte for
// byte in another browser profile and plays there, and a damaged or cut-off
// link opens the empty editor with one line saying so.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { after, before, test } from "node:test";
import { lacks, launchBrowser, nextEngine, notices, openProgram, servedInChromium } from "./support.mjs";

const context = servedInChromium();
let friend;  // a second profile, with nothing kept, in another engine
before(async () => { friend = await launchBrowser({ which: nextEngine }); });
after(async () => friend.close());

const seed = 9;

async function load(page, name) {
  await page.keyboard.press("F4");
  await page.keyboard.type(name);
  await page.keyboard.press("Enter");
  const file = `${name}.pic`.toLowerCase();
  await page.waitForFunction((file) => Plinkart.files.current().name.toLowerCase() === file, {}, file);
}

async function shareLink(page) {
  await page.click("#share");
  await page.waitForFunction(() => Plinkart.share.lastLink !== "");
  return page.evaluate(() => Plinkart.share.lastLink);
}

// The current drawing's file as Download gives it.
async function downloaded(page) {
  await page.evaluate(() => { Plinkart.offered = []; });
  await page.click("#download");
  await page.waitForFunction(() => Plinkart.offered.length === 1);
  return page.evaluate(async () => {
    const { name, blob } = Plinkart.offered[0];
    return { name, text: await blob.text() };
  });
}

// A 120 x 80 drawing, every cell painted or empty at random, and a 300-entry flash path.
function fullDrawing() {
  let state = 12345;
  const next = (n) => (state = (state * 1103515245 + 12345) % 2147483648) % n;
  let text = "s 120 80\nt 1.7 3.4\nSQUARE\n";
  for (let row = 0; row < 80; ++row)
    text += Array.from({ length: 120 }, () => String(next(62) - 1)).join(" ") + "  \n";
  text += "f\n";
  for (let i = 0; i < 300; ++i) text += `${1 + next(120)} ${1 + next(80)} `;
  return text + "\n";
}

test("a shipped 40 x 30 picture gives a link under 2,000 characters", async () => {
  const page = await openProgram(context.browser, `${context.served.url}?seed=${seed}`, { firstKey: "ArrowRight" });
  await load(page, "GARDEN");
  const link = await shareLink(page);
  assert.ok(link.length < 2000, `${link.length} characters`);
  assert.match(link, /#name=GARDEN&pic=[A-Za-z0-9_-]+$/);
  await page.close();
});

test("a full drawing with a 300-entry flash path arrives byte for byte and plays", async () => {
  const page = await openProgram(context.browser, `${context.served.url}?seed=${seed}`, { firstKey: "ArrowRight" });
  page.on("dialog", (dialog) => dialog.accept());  // it opens in place of the drawing on screen
  await page.evaluate((text) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([text], "full.pic"));
    window.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, cancelable: true }));
  }, fullDrawing());
  await page.waitForFunction(() => /full\.pic is in the drawing folder/.test(document.getElementById("notice").textContent));
  await load(page, "full");
  const sent = await downloaded(page);
  assert.match(sent.text, /^s 120 80\r?\n/);
  const pathWords = sent.text.split(/\r?\nf\r?\n/)[1].trim().split(/\s+/);
  assert.equal(pathWords.length, 600);
  const link = await shareLink(page);
  await page.close();

  const other = await openProgram(friend, link);
  assert.equal(await other.$eval("#notice", (line) => line.hidden), true);
  // Read, the link leaves the address: a reload is not a second visit by it.
  assert.equal(await other.evaluate(() => location.href), link.split("#")[0]);
  const stored = await other.evaluate(() => new TextDecoder().decode(Plinkart.FS.readFile("/home/web_user/drawing/full.pic")));
  assert.equal(stored, sent.text);
  // No title show: the drawing stands at once, and the players play it.
  await other.evaluate(() => { Plinkart.sound.recording = []; });
  await other.keyboard.press("Shift");  // starts the sound, and is no command
  await other.waitForFunction(() => Plinkart.sound.recording.length > 3, { timeout: 10000 });
  const arrived = await downloaded(other);
  assert.deepEqual(arrived, { name: "full.pic", text: sent.text });
  assert.deepEqual(other.errors, []);
  await other.close();

  // Opened again, the same drawing is not stored twice; another under its name is kept apart.
  const again = await openProgram(friend, link);
  assert.deepEqual(await again.evaluate(() => Plinkart.FS.readdir("/home/web_user/drawing").filter((n) => /^full/.test(n))),
                   ["full.pic"]);
  await again.evaluate(() => {
    Plinkart.FS.writeFile("/home/web_user/drawing/full.pic", "s 2 2\n");
    return Plinkart.storage.settled();
  });
  await again.close();
  const third = await openProgram(friend, link);
  assert.equal(await third.evaluate(() => new TextDecoder().decode(Plinkart.FS.readFile("/home/web_user/drawing/full-2.pic"))),
               sent.text);
  await third.close();
});

test("a damaged or cut-off link opens the empty editor with one line saying so", async () => {
  const page = await openProgram(context.browser, `${context.served.url}?seed=${seed}`, { firstKey: "ArrowRight" });
  await load(page, "RIVER");
  const link = await shareLink(page);
  await page.close();
  // A profile with no drawing of its own to go back to.
  const stranger = await launchBrowser();
  const middle = link.length - 200;
  const damaged = link.slice(0, middle) + (link[middle] === "A" ? "B" : "A") + link.slice(middle + 1);
  for (const [what, broken] of [["cut off", link.slice(0, -40)], ["damaged", damaged], ["not base64", link + "%21"]]) {
    const other = await openProgram(stranger, broken, { firstKey: "ArrowRight" });
    const { refusals } = await notices(other);
    assert.match(refusals.join(), /The link could not be read/, what);
    assert.equal(await other.evaluate(() => Plinkart.running), true, what);
    const { name, text } = await downloaded(other);
    assert.equal(name, "plinka.pic", what);
    assert.doesNotMatch(text.split(/\r?\nf\r?\n/)[0].split(/\r?\n/).slice(3).join(" "), /(^|\s)\d/, `${what}: a note`);
    assert.deepEqual(other.errors, [], what);
    await other.close();
  }
  await stranger.close();
});

test("a link that unpacks past 1 MB is refused after reading little of it, however much it holds",
     { skip: lacks("preload") }, async () => {
  const bomb = zlib.gzipSync(Buffer.alloc(64 * 1024 * 1024, 0x20), { level: 9 });
  const data = bomb.toString("base64").replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  const page = await context.browser.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  // Counts the bytes handed to the browser's gzip reader.
  await page.evaluateOnNewDocument(() => {
    const Original = DecompressionStream;
    window.packedBytesRead = 0;
    window.DecompressionStream = class extends Original {
      constructor(format) {
        super(format);
        const counting = new TransformStream({
          transform(chunk, controller) {
            window.packedBytesRead += chunk.length;
            controller.enqueue(chunk);
          },
        });
        counting.readable.pipeTo(super.writable).catch(() => {});
        this.counted = counting.writable;
      }
      get writable() { return this.counted; }
    };
  });
  await page.goto(`${context.url}#name=bomb&pic=${data}`);
  await page.waitForFunction(() => typeof Plinkart === "object" && Plinkart.running, { timeout: 30000 });
  const { refusals } = await notices(page);
  assert.match(refusals.join(), /The link could not be read \(it holds more than a drawing can\)/);
  // Deflate unpacks at most about 1,032 bytes from one: past 1 MB after a few kilobytes.
  const read = await page.evaluate(() => window.packedBytesRead);
  assert.ok(read < 16 * 1024, `${read} of ${bomb.length} bytes read`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("Share copies the link inside the click and leaves the keys with the program; refused, it selects the link",
     { skip: lacks("clipboard") }, async () => {
  for (const refused of [false, true]) {
    const page = await openProgram(context.browser, `${context.served.url}?seed=${seed}`, { firstKey: "ArrowRight" });
    await page.browserContext().overridePermissions(context.served.url, ["clipboard-read", "clipboard-write",
                                                                         "clipboard-sanitized-write"]);
    if (refused) {
      await page.evaluate(() => {
        const refuse = () => Promise.reject(new DOMException("refused", "NotAllowedError"));
        navigator.clipboard.write = refuse;
        navigator.clipboard.writeText = refuse;
      });
    }
    await load(page, "GARDEN");
    const link = await shareLink(page);
    await page.waitForFunction(() => /A link to this drawing/.test(document.getElementById("notice").textContent));
    const notice = await page.$eval("#notice", (line) => line.textContent);
    const focused = () => page.evaluate(() => document.activeElement && document.activeElement.id);
    if (refused) {
      assert.match(notice, /is selected in the field: copy it \(Ctrl-C\)\.$/);
      assert.equal(await focused(), "share-link");
      assert.equal(await page.$eval("#share-link", (field) => field.value.slice(field.selectionStart, field.selectionEnd)), link);
      await page.keyboard.press("Escape");  // done with the field
    } else {
      assert.match(notice, /is copied\.$/);
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
    }
    assert.notEqual(await focused(), "share-link");
    // The next key is the program's: F3 asks for a name.
    const before = await page.evaluate(() => Plinkart.canvas.toDataURL());
    await page.keyboard.press("F3");
    await page.waitForFunction((before) => Plinkart.canvas.toDataURL() !== before, {}, before);
    await page.keyboard.press("Escape");
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});
