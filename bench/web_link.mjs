// What the largest share link Chromium takes (2 MB of address) costs the tab
// that opens it, in headless Chromium: the tab's added memory (its renderer's
// peak resident size, less that of the same page opened without the link;
// also all renderers', the browser's own pages among them) and the longest
// task, with every task over 100 ms. The link is the worst a link can be:
// gzip of nothing but spaces, about a thousand bytes unpacked from one.
//   node bench/web_link.mjs [RUNS]     (after scripts/web.sh --build and npm ci in tests/web)
import fs from "node:fs";
import zlib from "node:zlib";
import { launchBrowser, serveSite } from "../tests/web/support.mjs";

const runs = Number(process.argv[2] || 5);
const kLargestAddress = 2 * 1024 * 1024;  // Chromium's limit on an address's length
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// A gzip stream of spaces whose URL-safe base64 just fits the address.
function largestBomb(room) {
  const zeros = Buffer.alloc(16 * 1024 * 1024, 0x20);
  const gzip = zlib.createGzip({ level: 9 });
  const parts = [];
  let size = 0;
  gzip.on("data", (part) => { parts.push(part); size += part.length; });
  const packedRoom = Math.floor(room * 3 / 4) - 64;
  return new Promise((resolve) => {
    const more = () => {
      if (size < packedRoom - 64 * 1024) return gzip.write(zeros, () => gzip.flush(more));
      gzip.end(() => resolve(Buffer.concat(parts)));
    };
    more();
  });
}

const served = await serveSite();
const prefix = `${served.url}#name=bomb&pic=`;
const bomb = await largestBomb(kLargestAddress - prefix.length - 1);
const data = bomb.toString("base64").replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
const link = prefix + data;
console.log(`link: ${link.length} characters, ${bomb.length} bytes packed, about ${Math.round(bomb.length * 1.03)} KB unpacked`);

const kib = (text, field) => Number(text.match(new RegExp(field + ":\\s*(\\d+) kB"))[1]);

// A visit in a fresh browser: the renderers' peak resident size, the longest
// task, and the notice, once the program runs.
async function visit(url) {
  const browser = await launchBrowser();
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => window.longTasks.push(...list.getEntries().map(({ startTime, duration }) => ({ startTime, duration }))))
      .observe({ type: "longtask" });
  });
  await page.goto(url, { waitUntil: "domcontentloaded", timeout: 120000 });
  await page.waitForFunction(() => typeof Plinkart === "object" && Plinkart.running, { timeout: 120000 });
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const session = await browser.target().createCDPSession();
  const { processInfo } = await session.send("SystemInfo.getProcessInfo");
  // The browser's own pages (its tab strip, its new tab page) run in renderers of their own.
  const renderers = processInfo.filter((process) => process.type === "renderer").map(({ id }) => ({
    own: /--top-chrome-webui|--extension-process/.test(fs.readFileSync(`/proc/${id}/cmdline`, "utf8")),
    peak: kib(fs.readFileSync(`/proc/${id}/status`, "utf8"), "VmHWM"),
  }));
  const peak = renderers.reduce((sum, renderer) => sum + renderer.peak, 0);
  const tabPeak = Math.max(0, ...renderers.filter((renderer) => !renderer.own).map((renderer) => renderer.peak));
  const tasks = await page.evaluate(() => window.longTasks);
  const said = await page.evaluate(() => document.getElementById("notice").textContent);
  await browser.close();
  return { peak, tabPeak, longest: Math.max(0, ...tasks.map((task) => task.duration)), tasks, said };
}

const added = [], tabAdded = [], longest = [], plainLongest = [], refused = [];
const over100 = (tasks) => tasks.filter((task) => task.duration > 100)
  .map((task) => `${Math.round(task.duration)} ms at ${(task.startTime / 1000).toFixed(1)} s`).join(", ");
for (let run = 0; run < runs; ++run) {
  const plain = await visit(served.url);
  const linked = await visit(link);
  added.push((linked.peak - plain.peak) / 1024);
  tabAdded.push((linked.tabPeak - plain.tabPeak) / 1024);
  longest.push(linked.longest);
  plainLongest.push(plain.longest);
  refused.push(linked.said);
  console.log(`run ${run + 1}: tasks over 100 ms with the link: ${over100(linked.tasks) || "none"}; without: ${over100(plain.tasks) || "none"}`);
}
console.log(`said: ${refused[0]}`);
console.log(`tab's added memory: median ${median(tabAdded).toFixed(1)} MB (max ${Math.max(...tabAdded).toFixed(1)}, ${runs} runs); ` +
            `all renderers': median ${median(added).toFixed(1)} MB`);
console.log(`longest task: median ${median(longest).toFixed(0)} ms (max ${Math.max(...longest).toFixed(0)}, ${runs} runs); ` +
            `the same page without the link: median ${median(plainLongest).toFixed(0)} ms`);
served.server.close();
