// The page's figures for keeping and sharing drawings, in headless Chromium:
// the share link's length for each shipped picture, the time from opening a
// share link to its first chord, and the time a save takes to be written to
// the browser's storage.
//   node bench/web_share.mjs [RUNS]     (after scripts/web.sh --build and npm ci in tests/web)
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launchBrowser, serveSite, sleep } from "../tests/web/support.mjs";

const runs = Number(process.argv[2] || 10);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const spread = (values) => `median ${median(values).toFixed(0)} ms (min ${Math.min(...values).toFixed(0)}, ` +
                           `max ${Math.max(...values).toFixed(0)}, ${values.length} runs)`;

const served = await serveSite();
const browser = await launchBrowser();

async function openPage(url) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(() => typeof Plinkart === "object" && Plinkart.running && !Plinkart.canvas.hidden,
                             { timeout: 30000 });
  return page;
}

async function command(page, key, text) {
  await page.keyboard.press(key);
  await page.keyboard.type(text);
  await page.keyboard.press("Enter");
  await sleep(500);
}

// Each shipped picture loaded with F4 and shared.
const page = await openPage(`${served.url}?seed=1`);
await page.keyboard.press("ArrowRight");
await sleep(500);
const links = [];
for (const file of fs.readdirSync(path.join(root, "assets/drawing")).filter((name) => name.endsWith(".pic")).sort()) {
  await command(page, "F4", file.replace(/\.pic$/, ""));
  const link = await page.evaluate(() => Plinkart.share.link());
  const size = fs.statSync(path.join(root, "assets/drawing", file)).size;
  links.push({ file, bytes: size, link: link.length, fragment: link.length - link.indexOf("#") - 1 });
}
console.log("| picture | file bytes | link characters (fragment) |\n|---|---|---|");
for (const { file, bytes, link, fragment } of links) console.log(`| ${file} | ${bytes} | ${link} (${fragment}) |`);

// A save to the page's file system and on to IndexedDB.
const writes = [];
for (let i = 0; i < runs; ++i) {
  await command(page, "F3", "bench" + i);
  await page.evaluate(() => Plinkart.storage.settled());
  writes.push(await page.evaluate(() => Plinkart.storage.lastWriteMs));
}
console.log(`\nstorage write of a save: ${spread(writes)}`);
const shared = await page.evaluate(() => Plinkart.share.link());
await page.close();

// From opening the link (navigation start) to the first chord handed to the
// worklet. The sound starts with the first key, pressed as soon as the
// program runs, as a person would.
const firstChord = [];
for (let i = 0; i < runs; ++i) {
  const other = await browser.newPage();
  await other.goto(shared, { waitUntil: "domcontentloaded" });
  await other.waitForFunction(() => typeof Plinkart === "object" && Plinkart.running, { polling: 5, timeout: 30000 });
  await other.evaluate(() => {
    window.firstChordMs = 0;
    Plinkart.sound.recording = { push: () => { window.firstChordMs = window.firstChordMs || performance.now(); } };
  });
  await other.keyboard.press("Shift");
  await other.waitForFunction(() => window.firstChordMs > 0, { polling: 5, timeout: 30000 });
  firstChord.push(await other.evaluate(() => window.firstChordMs));
  await other.close();
}
console.log(`open a share link to its first chord: ${spread(firstChord)}`);

await browser.close();
served.server.close();
