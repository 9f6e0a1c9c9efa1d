// The page's load on a slow network, served as scripts/web.sh serves it
// (scripts/serve_site.py: gzip, revalidated caching). Headless Chromium with
// the network throttled through DevTools, its cache off and the service
// worker bypassed (its fetches are not throttled with the page's): from the
// start of navigation to the first rows put on the canvas, the median of
// RUNS fresh profiles, and each file's arrival in the median run. Then one
// first visit unthrottled, the service worker let in: every byte the server
// sent until the worker is installed and the page is quiet.
// Usage: node bench/web_load.mjs [RUNS] (build first: bash scripts/web.sh --build;
// cd tests/web && npm ci). PLINKART_SITE=folder measures another build.
import { spawn } from "node:child_process";
import path from "node:path";
import readline from "node:readline";
import { launchBrowser, root, site, sleep } from "../tests/web/support.mjs";
import { noteFirstFrame } from "./page_probe.mjs";

const runs = Number(process.argv[2] || 3);
const networks = [
  { name: "1.6 Mbit/s, 150 ms", bitsPerSecond: 1.6e6, latencyMs: 150 },
  { name: "400 kbit/s, 400 ms", bitsPerSecond: 400e3, latencyMs: 400 },
];

// The server, and every answer it logs: [path, status, bytes sent].
const server = spawn("python3", [path.join(root, "scripts/serve_site.py"), site, "0"],
                     { stdio: ["ignore", "pipe", "inherit"] });
process.on("exit", () => server.kill());
const answers = [];
const lines = readline.createInterface({ input: server.stdout });
const url = (await new Promise((resolve) => lines.once("line", resolve))).match(/http\S+/)[0];
lines.on("line", (line) => {
  const [file, status, bytes] = line.split(" ");
  answers.push({ file, status: Number(status), bytes: Number(bytes) });
});

async function firstFrame(network) {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setBypassServiceWorker(true);
    const devtools = await page.target().createCDPSession();
    await devtools.send("Network.enable");
    await devtools.send("Network.setCacheDisabled", { cacheDisabled: true });
    const bytesPerSecond = network.bitsPerSecond / 8;
    await devtools.send("Network.emulateNetworkConditions", {
      offline: false, latency: network.latencyMs, downloadThroughput: bytesPerSecond, uploadThroughput: bytesPerSecond,
    });
    await noteFirstFrame(page);
    await page.setViewport({ width: 1000, height: 800 });
    await page.goto(`${url}?seed=7`, { waitUntil: "domcontentloaded" });
    await page.waitForFunction(() => window.firstFrameMs !== undefined, { timeout: 120000, polling: 50 });
    return await page.evaluate(() => ({
      ms: window.firstFrameMs,
      files: performance.getEntriesByType("resource").map((entry) => ({
        name: entry.name.split("/").pop(), start: entry.startTime, end: entry.responseEnd,
      })),
    }));
  } finally {
    await browser.close();
  }
}

const show = (ms) => `${(ms / 1000).toFixed(2)} s`;
for (const network of networks) {
  const results = [];
  for (let run = 0; run < runs; ++run) results.push(await firstFrame(network));
  results.sort((a, b) => a.ms - b.ms);
  const median = results[Math.floor(runs / 2)];
  console.log(`${network.name}: first frame at ${show(median.ms)}, median of ${runs} ` +
              `(${results.map((result) => show(result.ms)).join(", ")})`);
  for (const file of median.files)
    console.log(`  ${file.name.padEnd(24)} ${show(file.start)} to ${show(file.end)}`);
}

// A first visit as a visitor makes it: the worker's install included.
answers.length = 0;
const browser = await launchBrowser();
const page = await browser.newPage();
await page.goto(url);
await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null,
                           { timeout: 60000 });
let count = -1;
while (count !== answers.length) {  // quiet for two seconds
  count = answers.length;
  await sleep(2000);
}
await browser.close();
const total = answers.reduce((sum, answer) => sum + answer.bytes, 0);
console.log(`first visit: ${answers.length} requests, ${(total / 1024).toFixed(1)} KB sent, the service worker's included`);
const byFile = new Map();
for (const answer of answers) byFile.set(answer.file, [...(byFile.get(answer.file) || []), answer.bytes]);
for (const [file, sizes] of byFile)
  console.log(`  ${file.padEnd(24)} ${sizes.map((bytes) => (bytes / 1024).toFixed(1)).join(" + ")} KB`);
process.exit(0);
