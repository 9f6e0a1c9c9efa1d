// The page's Clip in headless Chromium (build it first: bash scripts/web.sh
// --build; and cd tests/web && npm ci): a 30 s clip of CHORDS.pic with three
// players, its wall time from Make to the file, the page's animation frames
// a second while it is made against before (the players walking on screen
// throughout), and the file's size. Then the first visit's transfer, every
// file the page fetched gzip -9 compressed.
// Usage: node bench/web_clip.mjs [RUNS]
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { launchBrowser, openProgram, serveSite, site, sleep } from "../tests/web/support.mjs";

const runs = Number(process.argv[2] || 3);
const served = await serveSite();
const browser = await launchBrowser();

// Animation frames the page gets over ms milliseconds, a second.
const frameRate = (page, ms) => page.evaluate((ms) => new Promise((resolve) => {
  let frames = 0;
  const end = performance.now() + ms;
  const count = () => (performance.now() < end ? (++frames, requestAnimationFrame(count)) : resolve(frames * 1000 / ms));
  requestAnimationFrame(count);
}), ms);

for (let run = 0; run < runs; ++run) {
  const page = await openProgram(browser, `${served.url}?seed=5`, { firstKey: "ArrowRight" });
  await page.keyboard.press("F4");
  await page.keyboard.type("CHORDS");
  await page.keyboard.press("Enter");
  for (const key of ["F5", "F5", "F5", "F6"]) await page.keyboard.press(key);
  await page.waitForFunction(() => Plinkart.program.playerCount() === 3, { timeout: 15000 });
  await page.click("#clip");
  await page.waitForFunction(() => document.getElementById("clip-choices")?.hidden === false, { timeout: 60000 });
  const before = await frameRate(page, 3000);
  const made = page.evaluate(() => new Promise((resolve) => {
    const line = document.getElementById("clip-line");
    document.getElementById("clip-seconds").value = "30";
    const start = performance.now();
    new MutationObserver(() => {
      if (/ is ready | could not/.test(line.textContent)) resolve({ ms: performance.now() - start, line: line.textContent });
    }).observe(line, { childList: true, characterData: true, subtree: true });
    [...document.querySelectorAll("#clip-choices button")].find((b) => b.textContent === "Make").click();
  }));
  await sleep(200);
  const during = await frameRate(page, 1500);
  const { ms, line } = await made;
  console.log(`run ${run + 1}: ${(ms / 1000).toFixed(2)} s to "${line}"; the page's frames a second: ` +
              `${before.toFixed(0)} before, ${during.toFixed(0)} while the clip was made`);
  await page.close();
}

// The first visit: what the page fetched (performance entries), each file gzip -9 as a host would send it.
const page = await openProgram(browser, served.url);
await sleep(2000);
const fetched = await page.evaluate(() => performance.getEntriesByType("resource").map((e) => new URL(e.name).pathname.slice(1)));
let bytes = 0;
for (const name of new Set(["index.html", ...fetched])) {
  const file = path.join(site, name);
  if (fs.existsSync(file)) bytes += zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}
console.log(`first visit: ${bytes} bytes compressed (${(bytes / 1024).toFixed(1)} KB): ${[...new Set(fetched)].join(", ")}`);
await browser.close();
served.server.close();
