// Figures of the page (build it first: bash scripts/web.sh --build; and
// cd tests/web && npm ci): the site's size, plain and compressed; page load to
// the first frame in headless Chromium; an idle editor's share of a core; a
// note key to its samples entering the AudioWorklet; ten minutes of simulated
// demo mode in the WebAssembly build under node against the native build.
// Usage: node bench/web_page.mjs [RUNS]
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { noteFirstFrame, treeSeconds } from "./page_probe.mjs";
import { binary, launchBrowser, nodeBinary, openProgram, root, serveSite, site, sleep } from "../tests/web/support.mjs";

const runs = Number(process.argv[2] || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values) => `${Math.min(...values).toFixed(0)}, ${Math.max(...values).toFixed(0)}`;

let plain = 0, compressed = 0;
for (const name of fs.readdirSync(site)) {
  const bytes = fs.readFileSync(path.join(site, name));
  plain += bytes.length;
  compressed += zlib.gzipSync(bytes, { level: 9 }).length;
}
console.log(`site: ${(plain / 1024).toFixed(0)} KB, ${(compressed / 1024).toFixed(0)} KB compressed (gzip -9)`);

const served = await serveSite();
const browser = await launchBrowser();

// Load to first frame: from the start of navigation to the first rows put on the canvas.
const firstFrames = [];
for (let run = 0; run < runs; ++run) {
  const page = await browser.newPage();
  await noteFirstFrame(page);
  await page.setViewport({ width: 1000, height: 800 });
  await page.goto(`${served.url}?seed=7`);
  await page.waitForFunction(() => window.firstFrameMs !== undefined, { timeout: 30000 });
  firstFrames.push(await page.evaluate(() => window.firstFrameMs));
  await page.close();
}
console.log(`load to first frame: median ${median(firstFrames).toFixed(0)} ms (${range(firstFrames)}) of ${runs}`);

// Processor time of every Chromium process, in seconds.
const chromiumSeconds = () => treeSeconds(browser.process().pid);

// Idle: the program in its editor, untouched, sound started and gone quiet.
const page = await openProgram(browser, `${served.url}?seed=7`, { firstKey: "ArrowRight" });
await sleep(3000);
const idleSeconds = 10;
const before = { metrics: await page.metrics(), cpu: chromiumSeconds() };
await sleep(idleSeconds * 1000);
const afterIdle = { metrics: await page.metrics(), cpu: chromiumSeconds() };
const pageShare = (afterIdle.metrics.TaskDuration - before.metrics.TaskDuration) / idleSeconds;
const allShare = (afterIdle.cpu - before.cpu) / idleSeconds;
console.log(`idle editor: page's main thread ${(100 * pageShare).toFixed(2)} % of a core, ` +
            `all of Chromium ${(100 * allShare).toFixed(1)} % (processor time over ${idleSeconds} s)`);

// A note key: from the key event to the note's first samples handed to the worklet.
await page.keyboard.press("d");
await sleep(1500);
await page.evaluate(() => {
  window.keyToSound = [];
  const play = Plinkart.sound.play.bind(Plinkart.sound);
  Plinkart.sound.play = (pcm) => {
    if (window.keyAt !== undefined && pcm.some((sample) => sample !== 0)) {
      window.keyToSound.push(performance.now() - window.keyAt);
      window.keyAt = undefined;
    }
    play(pcm);
  };
  window.addEventListener("keydown", (event) => { window.keyAt = event.timeStamp; }, { capture: true });
});
for (let note = 0; note < runs; ++note) {
  await page.keyboard.press(note % 2 ? "ArrowLeft" : "ArrowRight");
  await sleep(1000);  // the note and its tail end: the next starts from an idle editor
}
const keyToSound = await page.evaluate(() => window.keyToSound);
console.log(`note key to its samples entering the worklet: median ${median(keyToSound).toFixed(1)} ms ` +
            `(${range(keyToSound)}) of ${keyToSound.length}`);

await browser.close();
served.server.close();

// Demo mode: ten simulated minutes with its sound rendered to a WAV file, in a
// folder holding the shipped drawings; wall-clock seconds, the best of RUNS.
function demoSeconds(command) {
  const times = [];
  for (let run = 0; run < runs; ++run) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "plinkart-bench-"));
    fs.cpSync(path.join(root, "assets/drawing"), path.join(folder, "drawing"), { recursive: true });
    const start = performance.now();
    const result = spawnSync(command[0], [...command.slice(1), "--headless", "--seed", "7", "--keys",
                                          "wait:600000 Esc", "--audio-out", "demo.wav"], { cwd: folder });
    times.push((performance.now() - start) / 1000);
    if (result.status !== 0) throw new Error(`${command.join(" ")} failed: ${result.stderr}`);
    fs.rmSync(folder, { recursive: true, force: true });
  }
  return Math.min(...times);
}
const native = demoSeconds([binary]);
const wasm = demoSeconds([process.execPath, nodeBinary]);
console.log(`10 minutes of demo mode: native ${native.toFixed(2)} s, wasm under node ${wasm.toFixed(2)} s, ` +
            `ratio ${(wasm / native).toFixed(2)}`);
