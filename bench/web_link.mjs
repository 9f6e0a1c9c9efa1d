// What the largest share link Chromium takes (2 MB of address) costs the tab
// that opens it, in headless Chromium: the tab's added memory (its renderer's
// peak resident size, less that of the same page opened without the link;
// also all renderers', the browser's own pages among them) and the longest
// task, with every task over 100 ms. The link is the worst a link can be:
// gzip of nothing but spaces, about a thousand bytes unpacked from one.
//
// The browser is driven by no debugger, as a visitor's is: a debugger is sent
// the whole address at each change of the page's state and costs the tab more
// than the page does. A script of the bench's own, first in the page, watches
// the tasks and posts them back once the program runs; the address, too long
// for a command line, is opened by a page that goes there. The same two
// visits to a page of nothing but that script give the browser's own part.
//   node bench/web_link.mjs [RUNS]     (after scripts/web.sh --build and npm ci in tests/web)
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { site, startSoundServer } from "../tests/web/support.mjs";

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

const kWatcher = `
window.longTasks = [];
new PerformanceObserver((list) => window.longTasks.push(...list.getEntries().map(({ startTime, duration }) => ({ startTime, duration }))))
  .observe({ type: "longtask" });
const waiting = setInterval(() => {
  if (document.readyState !== "complete" || (typeof Plinkart === "object" && !Plinkart.running)) return;
  clearInterval(waiting);
  setTimeout(() => fetch("/bench/report", { method: "POST", body: JSON.stringify({
    tasks: window.longTasks, said: document.getElementById("notice").textContent }) }), 1000);
}, 50);`;
const kTypes = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm" };

let address = "";   // where the next visit goes
let reported = null;
const server = http.createServer((request, response) => {
  const name = new URL(request.url, "http://x").pathname;
  const send = (type, body) => response.writeHead(200, { "Content-Type": type }).end(body);
  if (name === "/bench/report") {
    let body = "";
    request.on("data", (data) => { body += data; });
    request.on("end", () => { response.end(); reported(JSON.parse(body)); });
  } else if (name === "/bench/go.html") {
    send("text/html", `<script src="go.js"></script>`);
  } else if (name === "/bench/go.js") {
    send("text/javascript", `location.href = ${JSON.stringify(address)};`);
  } else if (name === "/bench/watcher.js") {
    send("text/javascript", kWatcher);
  } else if (name === "/bench/empty.html") {
    send("text/html", `<!doctype html><script src="watcher.js"></script><p id="notice">`);
  } else {
    const file = path.join(site, name === "/" ? "index.html" : path.normalize(name));
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) return response.writeHead(404).end();
    let body = fs.readFileSync(file);
    if (name === "/") body = body.toString().replace("<head>", `<head><script src="bench/watcher.js"></script>`);
    send(kTypes[path.extname(file)] || "application/octet-stream", body);
  }
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const url = `http://127.0.0.1:${server.address().port}/`;
const soundServer = await startSoundServer();

const prefix = "#name=bomb&pic=";
const empty = `${url}bench/empty.html`;
const bomb = await largestBomb(kLargestAddress - empty.length - prefix.length - 1);
const data = bomb.toString("base64").replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
const link = url + prefix + data;
console.log(`link: ${link.length} characters, ${bomb.length} bytes packed, about ${Math.round(bomb.length * 1.03)} KB unpacked`);

const kib = (text, field) => Number(text.match(new RegExp(field + ":\\s*(\\d+) kB"))[1]);
const childrenOf = (pid) => fs.readdirSync("/proc").filter((entry) => /^\d+$/.test(entry)).filter((entry) => {
  try {
    return fs.readFileSync(`/proc/${entry}/stat`, "utf8").replace(/^.*\) /, "").split(" ")[1] === String(pid);
  } catch (error) {
    return false;  // ended meanwhile
  }
}).map(Number);
const descendants = (pid) => childrenOf(pid).flatMap((child) => [child, ...descendants(child)]);

// A visit in a fresh browser: the renderers' peak resident sizes, the long
// tasks, and the notice, a second after the program runs.
async function visit(to) {
  address = to;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "plinkart-bench-"));
  const browser = spawn("/usr/bin/chromium", ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
    "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${profile}`, `${url}bench/go.html`], { stdio: "ignore", detached: true, env: { ...process.env, PULSE_SERVER: soundServer } });
  const { tasks, said } = await new Promise((resolve) => { reported = resolve; });
  const renderers = descendants(browser.pid).map((pid) => {
    try {
      const command = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
      if (!command.includes("--type=renderer")) return null;
      // The browser's own pages (its tab strip, its new tab page) run in renderers of their own.
      return { own: /--top-chrome-webui|--extension-process/.test(command),
               peak: kib(fs.readFileSync(`/proc/${pid}/status`, "utf8"), "VmHWM") };
    } catch (error) {
      return null;  // ended meanwhile
    }
  }).filter(Boolean);
  // The browser and its helpers, a process group of their own.
  const ended = new Promise((resolve) => browser.once("exit", resolve));
  process.kill(-browser.pid);
  await ended;
  await new Promise((resolve) => setTimeout(resolve, 500));
  fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10 });
  return {
    peak: renderers.reduce((sum, renderer) => sum + renderer.peak, 0),
    tabPeak: Math.max(0, ...renderers.filter((renderer) => !renderer.own).map((renderer) => renderer.peak)),
    longest: Math.max(0, ...tasks.map((task) => task.duration)),
    tasks,
    said,
  };
}

const over100 = (tasks) => tasks.filter((task) => task.duration > 100)
  .map((task) => `${Math.round(task.duration)} ms at ${(task.startTime / 1000).toFixed(1)} s`).join(", ");

// Visits page with and without the link, runs times: the medians of what the link adds.
async function compare(page, what) {
  const added = [], tabAdded = [], longest = [], plainLongest = [];
  let said = "";
  for (let run = 0; run < runs; ++run) {
    const plain = await visit(page);
    const linked = await visit(page + prefix + data);
    added.push((linked.peak - plain.peak) / 1024);
    tabAdded.push((linked.tabPeak - plain.tabPeak) / 1024);
    longest.push(linked.longest);
    plainLongest.push(plain.longest);
    said = linked.said;
    console.log(`${what}, run ${run + 1}: tasks over 100 ms with the link: ${over100(linked.tasks) || "none"}; ` +
                `without: ${over100(plain.tasks) || "none"}`);
  }
  console.log(`${what}: said: ${said}`);
  console.log(`${what}: tab's added memory: median ${median(tabAdded).toFixed(1)} MB (max ${Math.max(...tabAdded).toFixed(1)}, ${runs} runs); ` +
              `all renderers': median ${median(added).toFixed(1)} MB`);
  console.log(`${what}: longest task: median ${median(longest).toFixed(0)} ms (max ${Math.max(...longest).toFixed(0)}, ${runs} runs); ` +
              `the same page without the link: median ${median(plainLongest).toFixed(0)} ms`);
}

await compare(url, "the page");
await compare(empty, "a page of nothing");
server.close();
process.exit(0);  // the sound server is the test support's, ended with the process
