// The page's storage as a careless user meets it: two tabs of one browser
// saving and deleting in turn, a browser whose storage is full or never
// answers, a tab closed in the middle of a save, and a drawing never saved
// when the page reloads, closes or starts again.
import assert from "node:assert/strict";
import { test } from "node:test";
import { inputTaken, lacks, openProgram, servedInChromium } from "./support.mjs";

const context = servedInChromium();

// A page of the program, past its title (a key ends it).
async function open(url = context.url, options = {}) {
  const page = await openProgram(context.browser, url, { firstKey: "ArrowRight", ...options });
  await inputTaken(page);
  return page;
}

async function save(page, name) {
  await page.keyboard.press("F3");
  await page.keyboard.type(name);
  await page.keyboard.press("Enter");
  await page.waitForFunction((name) => Plinkart.FS.readdir("/home/web_user/drawing").includes(name + ".pic"), {}, name);
}

// Paints a cell with the current colour through the keyboard (the next one
// to the right, until one changes).
async function paint(page) {
  const before = await page.evaluate(() => Plinkart.files.current().text);
  for (let tries = 0; tries < 8; ++tries) {
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("Enter");
    const changed = await page.waitForFunction((before) => Plinkart.files.current().text !== before, { timeout: 2000 }, before)
      .then(() => true, () => false);
    if (changed) return;
  }
  assert.fail("no cell changed");
}

const listed = (page) => page.evaluate(() => Plinkart.FS.readdir("/home/web_user/drawing"));

// The records the browser keeps for the page (its IndexedDB), by path.
function storedPaths(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.open("/home/web_user");
    request.onsuccess = () => {
      const keys = request.result.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys();
      keys.onsuccess = () => { request.result.close(); resolve(keys.result); };
    };
  }));
}

const notice = (page) => page.$eval("#notice", (line) => (line.hidden ? "" : line.textContent));
// A refusal stands until the person closes it, whatever is said after it: the last one said.
const refusal = (page) => page.evaluate(() => document.querySelector("#refusals > div:last-child span")?.textContent || "");

test("two tabs saving, deleting and renaming in turn lose nothing, and each lists what the other stored", async () => {
  const [one, two] = [await open(), await open()];
  await save(one, "tabA");
  await save(two, "tabB");
  // Each tab learns of the other's file without a reload.
  await one.waitForFunction(() => Plinkart.FS.readdir("/home/web_user/drawing").includes("tabB.pic"));
  await two.waitForFunction(() => Plinkart.FS.readdir("/home/web_user/drawing").includes("tabA.pic"));
  // A file deleted in one tab is gone from the other.
  await one.evaluate(() => Plinkart.FS.unlink("/home/web_user/drawing/tabA.pic"));
  await two.waitForFunction(() => !Plinkart.FS.readdir("/home/web_user/drawing").includes("tabA.pic"));
  // A rename in one tab is one change in the other.
  await one.evaluate(() => Plinkart.FS.rename("/home/web_user/drawing/tabB.pic", "/home/web_user/drawing/tabR.pic"));
  await two.waitForFunction(() => {
    const names = Plinkart.FS.readdir("/home/web_user/drawing");
    return names.includes("tabR.pic") && !names.includes("tabB.pic");
  });
  await save(two, "tabC");
  // A settings change in one tab (the options menu writes plinka.cfg) leaves the other's drawings.
  await one.keyboard.down("Shift");
  await one.keyboard.press("F7");
  await one.keyboard.up("Shift");
  await inputTaken(one);
  for (const key of ["ArrowRight", "Enter", "Escape"]) await one.keyboard.press(key);
  await one.waitForFunction(() => Plinkart.storage.writes > 1);
  for (const page of [one, two]) await page.evaluate(() => Plinkart.storage.settled());

  const third = await open();
  const names = await listed(third);
  assert.ok(names.includes("tabR.pic") && names.includes("tabC.pic"), names.join(" "));
  assert.ok(!names.includes("tabA.pic") && !names.includes("tabB.pic"), "deleted and renamed files stay so");
  for (const page of [one, two, third]) {
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

// Each storage fault, made in the page before it starts.
const faults = [
  ["a full quota", /storage is full/, () => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (value, key) {
      const request = put.call(this, value, key);
      if (String(key).endsWith("/full.pic")) {
        Object.defineProperty(this.transaction, "error", { value: new DOMException("full", "QuotaExceededError") });
        this.transaction.abort();
      }
      return request;
    };
  }],
  ["a write that never ends", /does not answer/, () => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (value, key) {
      if (!String(key).endsWith("/full.pic")) return put.call(this, value, key);
      // Held open by requests that keep coming, for longer than the page waits.
      const store = this, until = performance.now() + 6000;
      const again = () => { if (performance.now() < until) store.get("nothing").onsuccess = again; };
      again();
      return {};
    };
  }],
];

test("a write the browser refuses or never finishes says so in one line, and the program goes on",
     { skip: lacks("preload") }, async () => {
  for (const [i, [what, said, fault]] of faults.entries()) {
    const page = await context.browser.newPage();
    page.errors = [];
    page.on("pageerror", (error) => page.errors.push(error.message));
    await page.evaluateOnNewDocument(fault);
    await page.goto(context.url);
    await page.waitForFunction(() => typeof Plinkart === "object" && Plinkart.running);
    await page.keyboard.press("ArrowRight");
    await save(page, "full");
    await page.waitForFunction((said) => new RegExp(said).test(document.getElementById("refusals").textContent),
                               { timeout: 15000 }, said.source);
    assert.match(await refusal(page), /^full\.pic not kept: .*\. It lasts while the page is open\.$/, what);
    // The program reads keys again: the next save is stored.
    await save(page, "next" + i);
    await page.waitForFunction(() => Plinkart.storage.writes > 0 && !Plinkart.storage.flushing);
    const stored = await storedPaths(page);
    assert.ok(stored.includes(`/home/web_user/drawing/next${i}.pic`), what);
    assert.ok(!stored.some((path) => /\/\./.test(path)), `${what}: no temporary file kept: ${stored}`);
    assert.deepEqual(page.errors, [], what);
    await page.close();
  }
});

test("storage that never answers lets the program start, with one line saying so", { skip: lacks("preload") },
     async () => {
  const page = await context.browser.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.evaluateOnNewDocument(() => { IDBFactory.prototype.open = () => ({}); });
  await page.goto(context.url);
  await page.waitForFunction(() => typeof Plinkart === "object" && Plinkart.running, { timeout: 30000 });
  assert.match(await refusal(page), /^Not kept: the browser's storage does not answer; /);
  await page.keyboard.press("ArrowRight");
  await save(page, "here");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("storage that answers only after the program started is taken up then, and nothing of either side is lost",
     { skip: lacks("preload") }, async () => {
  const first = await open();
  await paint(first);
  await save(first, "before");
  await paint(first);  // a drawing in progress, left unsaved: kept beside the saved one
  await first.evaluate(() => Plinkart.storage.keepWork());
  await first.close();

  // The page's own look at its storage answers only when the test lets it.
  const page = await context.browser.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.evaluateOnNewDocument(() => {
    const open = IDBFactory.prototype.open;
    IDBFactory.prototype.open = function (...args) {
      IDBFactory.prototype.open = open;
      const late = {};
      window.answerStorage = () => {
        const request = open.apply(indexedDB, args);
        for (const event of ["upgradeneeded", "success", "error"])
          request.addEventListener(event, (e) => { late.result = request.result; late.error = request.error; late["on" + event]?.(e); });
      };
      return late;
    };
  });
  await page.goto(context.url);
  await page.waitForFunction(() => typeof Plinkart === "object" && Plinkart.running, { timeout: 30000 });
  await page.keyboard.press("ArrowRight");
  assert.match(await refusal(page), /^Not kept: the browser's storage does not answer; /);
  await paint(page);
  await save(page, "during");
  await page.evaluate(() => window.answerStorage());
  await page.waitForFunction(() => /answered after all/.test(document.getElementById("notice").textContent));
  assert.match(await notice(page), /^The browser's storage answered after all: drawings and options are kept; your drawing is kept as before-2\.pic/);
  await page.evaluate(() => Plinkart.storage.settled());
  const names = await listed(page);
  for (const name of ["before.pic", "during.pic", "before-2.pic"]) assert.ok(names.includes(name), `${name} in ${names}`);
  const stored = await storedPaths(page);
  assert.ok(stored.includes("/home/web_user/drawing/during.pic"), `during.pic in ${stored}`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a temporary file a closed tab left in storage is gone at the next start", async () => {
  const page = await open();
  await page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.open("/home/web_user");
    request.onsuccess = () => {
      const transaction = request.result.transaction("FILE_DATA", "readwrite");
      const record = (bytes) => ({ timestamp: new Date(), mode: 33188, contents: new TextEncoder().encode(bytes) });
      transaction.objectStore("FILE_DATA").put(record("s 2 2\n"), "/home/web_user/drawing/.left.pic.a1B2c3");
      transaction.objectStore("FILE_DATA").put(record("s 2 2\n"), "/home/web_user/drawing/.old.pic.saving");
      transaction.oncomplete = () => { request.result.close(); resolve(); };
    };
  }));
  await page.reload();
  await page.waitForFunction(() => Plinkart.running && Plinkart.storage.state === "kept");
  assert.ok(!(await listed(page)).some((name) => /^\.[^.]/.test(name)));
  await page.waitForFunction(() => new Promise((resolve) => {
    const request = indexedDB.open("/home/web_user");
    request.onsuccess = () => {
      const keys = request.result.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys();
      keys.onsuccess = () => { request.result.close(); resolve(!keys.result.some((key) => key.includes("/."))); };
    };
  }));
  await page.close();
});

test("the drawing as it stands is back after a reload, a closed tab and Start again, the saved one as saved", async () => {
  const page = await open();
  await paint(page);
  await save(page, "kept");
  const saved = await page.evaluate(() => new TextDecoder().decode(Plinkart.FS.readFile("/home/web_user/drawing/kept.pic")));
  await page.keyboard.press("ArrowRight");
  await paint(page);
  const working = await page.evaluate(() => Plinkart.files.current());
  // Within a second, in the browser's storage.
  await page.waitForFunction((text) => Plinkart.storage.work && Plinkart.storage.work.text === text, {}, working.text);
  await page.evaluate(() => Plinkart.storage.settled());

  const shown = async (page, what) => {
    // No title show: the drawing stands as the program starts.
    await page.waitForFunction(() => Plinkart.running && !Plinkart.canvas.hidden);
    await page.waitForFunction((text) => Plinkart.files.current().text === text, { timeout: 5000 }, working.text);
    assert.deepEqual(await page.evaluate(() => Plinkart.files.current()), working, what);
    const file = await page.evaluate(() => new TextDecoder().decode(Plinkart.FS.readFile("/home/web_user/drawing/kept.pic")));
    assert.equal(file, saved, `${what}: the saved drawing stays as saved`);
  };
  await page.reload();
  await shown(page, "after a reload");
  await page.close();

  const again = await context.browser.newPage();
  await again.goto(context.url);
  await shown(again, "after the tab was closed");
  await again.keyboard.press("Escape");
  await again.waitForFunction(() => !document.getElementById("closing").hidden);
  await again.click("#restart");
  await shown(again, "after Esc and Start again");
  await again.close();
});

test("a share link opened over a drawing never saved keeps that drawing in the drawing folder first", async () => {
  const page = await open();
  await page.keyboard.press("F4");
  await page.keyboard.type("GARDEN");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => /GARDEN/.test(Plinkart.files.current().name));
  const link = await page.evaluate(() => Plinkart.share.link());
  await paint(page);
  const working = await page.evaluate(() => Plinkart.files.current().text);
  await page.waitForFunction((text) => Plinkart.storage.work && Plinkart.storage.work.text === text, {}, working);

  // Pasted into the same tab: a new visit, as the address bar would make it.
  // The drawing open before is GARDEN too: only a page without the mark is the new visit.
  await page.evaluate((link) => {
    window.visitBefore = true;
    location.hash = link.split("#")[1];
  }, link);
  await page.waitForFunction(() => !window.visitBefore && typeof Plinkart === "object" && Plinkart.running &&
                                   /GARDEN/.test(Plinkart.files.current().name), { timeout: 30000 });
  const said = await notice(page);
  const [, name] = said.match(/kept as (\S+\.pic) \(F4, then \S+\)/) || [];
  assert.ok(name, said);
  assert.equal(await page.evaluate((name) => new TextDecoder().decode(Plinkart.FS.readFile("/home/web_user/drawing/" + name)), name),
               working);
  assert.deepEqual(page.errors, []);
  await page.close();
});
