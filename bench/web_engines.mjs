// Figures of the page in each browser engine (build it first: bash
// scripts/web.sh --build; and cd tests/web && npm ci): page load to the first
// frame, fresh and from the offline copy with the server stopped; an idle
// editor's share of a core (every process of the browser); a note key to its
// first sample leaving the AudioWorklet; the same after 5 s of quiet.
// Usage: node bench/web_engines.mjs [RUNS] [ENGINE...]
import crypto from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { launchBrowser, openProgram, site, sleep } from "../tests/web/support.mjs";
import { treeSeconds } from "./page_probe.mjs";

const runs = Number(process.argv[2] || 5);
const engines = process.argv.length > 3 ? process.argv.slice(3) : ["chromium", "firefox", "webkit"];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const figure = (values) => `${median(values).toFixed(0)} ms (${Math.min(...values).toFixed(0)} to ` +
                           `${Math.max(...values).toFixed(0)}, ${values.length} runs)`;

// Watches the page without changing it: the page notes when it first puts
// rows on the canvas, and the worklet says when a sample that is not zero
// leaves it after a tenth of a second of zeros (the page stamps the message).
const kPageProbe = `<script>
  window.firstFrameMs = undefined;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (window.firstFrameMs === undefined) window.firstFrameMs = performance.now();
    return put.apply(this, args);
  };
  const Node = window.AudioWorkletNode;
  if (Node) window.AudioWorkletNode = class extends Node {
    constructor(...args) {
      super(...args);
      window.probedNode = this;
      // The probe's messages are taken before the page's own listener, which
      // reads every message on the port as the count of samples played.
      const port = this.port;
      const set = Object.getOwnPropertyDescriptor(MessagePort.prototype, "onmessage").set;
      Object.defineProperty(port, "onmessage", {
        set(listener) {
          set.call(port, (event) => {
            if (event.data && event.data.probe) window.soundOutAt = performance.now();
            else listener(event);
          });
        },
      });
    }
  };
</script>`;
const kWorkletProbe = `{
  const register = registerProcessor.bind(globalThis);
  globalThis.registerProcessor = (name, Processor) => {
    const process = Processor.prototype.process;
    Processor.prototype.process = function (inputs, outputs, parameters) {
      const going = process.call(this, inputs, outputs, parameters);
      const out = outputs[0][0];
      if (out.some((sample) => sample !== 0)) {
        if ((this.quietSamples ?? 0) >= sampleRate / 10) this.port.postMessage({ probe: true });
        this.quietSamples = 0;
      } else {
        this.quietSamples = (this.quietSamples ?? 0) + out.length;
      }
      return going;
    };
    register(name, Processor);
  };
}
`;

// The probed files, and the worker's list of the site's files with their
// hashes as the probes make them (a worker finding other files would not install).
function probed(name, body) {
  if (name === "index.html") return body.toString().replace("<head>", "<head>" + kPageProbe);
  if (name === "sound_worklet.js") return kWorkletProbe + body;
  if (name !== "service_worker.js") return body;
  let worker = body.toString();
  for (const file of ["index.html", "sound_worklet.js"]) {
    const hash = crypto.createHash("sha256").update(probed(file, fs.readFileSync(path.join(site, file)))).digest("hex");
    worker = worker.replace(new RegExp(`"${file.replace(".", "\\.")}": "[0-9a-f]+"`), `"${file}": "${hash.slice(0, 16)}"`);
  }
  return worker;
}

function serveProbed() {
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, "http://x").pathname.slice(1) || "index.html";
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const body = probed(name, fs.readFileSync(file));
    const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    response.end(body);
  });
  return new Promise((resolve) =>
    server.listen(0, "127.0.0.1", () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` })));
}

async function firstFrame(page, load) {
  await load();
  await page.waitForFunction(() => window.firstFrameMs !== undefined, { timeout: 30000 });
  return page.evaluate(() => window.firstFrameMs);
}

// A key event to the first sample that is not zero leaving the worklet.
async function keyToSound(page, key) {
  await page.evaluate(() => {
    window.soundOutAt = undefined;
    window.keyAt = undefined;
    window.addEventListener("keydown", (event) => { window.keyAt ??= event.timeStamp; }, { capture: true, once: true });
  });
  await page.keyboard.press(key);
  // A sound that never comes is a figure too: none within 10 s.
  return page.waitForFunction(() => window.soundOutAt !== undefined, { timeout: 10000 })
    .then(() => page.evaluate(() => window.soundOutAt - window.keyAt), () => Infinity);
}

async function measure(engine) {
  const served = await serveProbed();
  const browser = await launchBrowser({ which: engine });
  const fresh = [], offline = [];
  for (let run = 0; run < runs; ++run) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 800 });
    // A query of its own each run: nothing of it is in the browser's cache.
    fresh.push(await firstFrame(page, () => page.goto(`${served.url}?seed=7&run=${run}`)));
    await page.close();
  }
  const page = await openProgram(browser, `${served.url}?seed=7`, { firstKey: "ArrowRight" });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.keyboard.press("d");  // Draw mode: the arrows sound notes
  await sleep(3000);
  const rootPid = (browser.process() || {}).pid;
  const cpuBefore = treeSeconds(rootPid);
  await sleep(10000);
  const idle = (treeSeconds(rootPid) - cpuBefore) / 10;

  const notes = [], afterQuiet = [];
  for (let note = 0; note < runs; ++note) {
    notes.push(await keyToSound(page, "ArrowRight"));
    await sleep(1200);  // the note and its tail end; the next starts from a running, quiet sound
  }
  for (let note = 0; note < runs; ++note) {
    await sleep(5000);  // long enough for the page to suspend its sound
    afterQuiet.push(await keyToSound(page, "ArrowRight"));
  }

  served.server.close();
  served.server.closeAllConnections();
  for (let run = 0; run < runs; ++run) offline.push(await firstFrame(page, () => page.reload()));
  await page.close();
  await browser.close();
  console.log(`${engine}: load to first frame ${figure(fresh)}; from the offline copy ${figure(offline)}`);
  console.log(`${engine}: idle editor, every process of the browser: ${(100 * idle).toFixed(1)} % of a core over 10 s`);
  console.log(`${engine}: note key to its first sample leaving the worklet ${figure(notes)}`);
  console.log(`${engine}: the same after 5 s of quiet ${figure(afterQuiet)}`);
}

for (const engine of engines) await measure(engine);
process.exit(0);
