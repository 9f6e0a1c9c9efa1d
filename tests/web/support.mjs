// What the page's tests share: the site served on 127.0.0.1, a browser of the
// engine PLINKART_ENGINE names (Debian's Chromium and Firefox driven through
// puppeteer-core, WebKitGTK's MiniBrowser through WebKitWebDriver), the
// headless program for reference, and pixel comparisons made by the browser's
// own PNG decoder.
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";
import puppeteer, { Page } from "puppeteer-core";
import { launchWebKit } from "./webkit.mjs";

// Puppeteer's waits look again at each animation frame unless told, and a tab
// that is not in front gets none: a wait on the first of two tabs would look
// once and never again. Every wait here looks by the clock.
const waitForFunction = Page.prototype.waitForFunction;
Page.prototype.waitForFunction = function (pageFunction, options = {}, ...args) {
  return waitForFunction.call(this, pageFunction, { polling: 50, ...options }, ...args);
};

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const site = process.env.PLINKART_SITE || path.join(root, "build-web/site");
export const binary = process.env.PLINKART_BINARY || path.join(root, "build/plinkart");
// The same program built for node (cmake/web.cmake): headless runs only.
export const nodeBinary = path.join(site, "..", "plinkart_node.js");
export const engine = process.env.PLINKART_ENGINE || "chromium";
export const engines = ["chromium", "firefox", "webkit"];
if (!engines.includes(engine)) throw new Error(`PLINKART_ENGINE is one of ${engines.join(", ")}, not ${engine}`);
// The engine a link made in this one is opened in: over a run in each engine, every one opens another's.
export const nextEngine = engines[(engines.indexOf(engine) + 1) % engines.length];

// What an engine or its driver cannot do: a test that needs it skips with this reason.
const kLacks = {
  firefox: {
    installability: "only Chromium reports whether a page can be installed",
    clipboard: "Firefox's WebDriver BiDi grants no clipboard permissions",
  },
  webkit: {
    installability: "only Chromium reports whether a page can be installed",
    deviceScale: "WebKitGTK's driver cannot set a device scale factor",
    narrowWindow: "MiniBrowser's window is never narrower than its toolbar",
    preload: "WebDriver classic cannot run a script before the page's own",
    downloads: "WebKitGTK's driver cannot say where downloads go",
    permissions: "WebKitGTK's driver grants no permissions",
    clipboard: "WebKitGTK's driver grants no permissions",
    phone: "WebKitGTK's driver makes no phone: no touch screen, no device scale, no window as narrow",
    thirdVisit: "WebKitGTK's storage gives no answer to the third page opened in one driver session",
    httpCache: "WebKitGTK's driver session keeps no HTTP cache (it is ephemeral): a worker cannot take the page's files from it",
  },
};
export const lacks = (what, which = engine) => kLacks[which]?.[what] || false;

const kTypes = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm" };

// Serves the site; resolves to its address.
export function serveSite() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(site, name === "/" ? "index.html" : path.normalize(name));
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": kTypes[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) =>
    server.listen(0, "127.0.0.1", () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` })));
}

// A process of the test's own, ended when the test process ends.
function startService(command, args, options = {}) {
  const child = spawn(command, args, { stdio: ["ignore", "ignore", "pipe"], ...options });
  let said = "";
  child.stderr.on("data", (data) => { said += data; });
  child.said = () => said;
  process.on("exit", () => child.kill());
  // The test process ends when its tests do, and ends these with it.
  child.unref();
  for (const stream of child.stdio) stream?.unref?.();
  return child;
}

async function waitFor(what, ready, child) {
  for (let tries = 0; !ready(); ++tries) {
    if (child.exitCode !== null || tries === 200) throw new Error(`${what} did not start: ${child.said()}`);
    await sleep(50);
  }
}

// A sound server of the tests' own whose one sink plays to nowhere, so that
// every engine has a device to play to (and may start its sound) and what it
// plays can be recorded from the sink's monitor. Gives its address.
let soundServer = null;
export async function startSoundServer() {
  if (soundServer) return soundServer;
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "plinkart-pulse-"));
  const socket = path.join(folder, "native");
  // Browsers take the server's default rate for their own; 48 kHz spares them a resampling.
  fs.mkdirSync(path.join(folder, ".config/pulse"), { recursive: true });
  fs.writeFileSync(path.join(folder, ".config/pulse/daemon.conf"), "default-sample-rate = 48000\n");
  const child = startService("pulseaudio", [
    "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes", "--log-level=error",
    "-L", `module-native-protocol-unix socket=${socket} auth-anonymous=1`,
    "-L", "module-null-sink sink_name=speakers rate=48000 format=s16le channels=2",
  ], { env: { ...process.env, HOME: folder, PULSE_RUNTIME_PATH: folder, PULSE_STATE_PATH: folder } });
  process.on("exit", () => fs.rmSync(folder, { recursive: true, force: true }));
  await waitFor("PulseAudio", () => fs.existsSync(socket), child);
  soundServer = `unix:${socket}`;
  return soundServer;
}

// Records what reaches the sound server's speakers; resolves once it records,
// to a function that stops and gives the samples, mono 16-bit at 48 kHz. The
// recorder asks for a long latency: one that falls behind on a busy machine
// loses what the server could not hand it, which would look like a gap in
// what was played.
export async function listenToSpeakers() {
  const recorder = spawn("parec", [`--server=${soundServer}`, "--device=speakers.monitor", "--raw", "--format=s16le",
                                   "--rate=48000", "--channels=1", "--latency-msec=250"], { stdio: ["ignore", "pipe", "pipe"] });
  const chunks = [];
  recorder.stdout.on("data", (chunk) => chunks.push(chunk));
  const ended = new Promise((resolve) => recorder.on("close", resolve));
  await new Promise((resolve, reject) => {
    recorder.stdout.once("data", resolve);
    recorder.once("close", () => reject(new Error(`parec ended: ${recorder.stderr.read()}`)));
  });
  const samples = () => {
    const bytes = Buffer.concat(chunks);
    return new Int16Array(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + (bytes.length & ~1)));
  };
  const stop = async () => {
    recorder.kill();
    await ended;
    return samples();
  };
  // What it has recorded so far, while it goes on.
  stop.sofar = samples;
  return stop;
}

// An X server for the engine that needs a window (MiniBrowser); gives its display.
let display = null;
async function startDisplay() {
  if (display) return display;
  let number = "";
  const child = startService("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
                             { stdio: ["ignore", "ignore", "pipe", "pipe"] });
  child.stdio[3].on("data", (data) => { number += data; });
  await waitFor("Xvfb", () => number.endsWith("\n"), child);
  display = ":" + number.trim();
  return display;
}

// Chromium as this machine needs it: headless, no sandbox (root), and nothing
// that would reach for the network. Sound waits for a key or click, as in a
// desktop browser (headless Chromium would start it at once).
async function launchChromium(env) {
  const args = ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--autoplay-policy=document-user-activation-required"];
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "plinkart-chromium-"));
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: "new", args, env,
                                           userDataDir: profile,
                                           ignoreDefaultArgs: ["--autoplay-policy=user-gesture-required",
                                                               "--mute-audio"] });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  };
  return browser;
}

// Firefox through WebDriver BiDi (puppeteer-core speaks it itself), headless,
// in a profile of its own that asks nothing of the network and sends touch
// events as a touch screen does. Its touch override leaves the pointer fine
// and hovering: a phone's coarse pointer is a setting of the whole browser.
function launchFirefox(env, { touchScreen }) {
  const coarse = touchScreen ? { "ui.primaryPointerCapabilities": 1, "ui.allPointerCapabilities": 1 } : {};
  return puppeteer.launch({
    browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: true, env,
    extraPrefsFirefox: {
      "dom.w3c_touch_events.enabled": 1,
      "network.captive-portal-service.enabled": false,
      "network.connectivity-service.enabled": false,
      ...coarse,
    },
  });
}

// The browsers' homes, removed however the tests end (one listener for all:
// a test file may start a dozen browsers).
const homes = [];
process.on("exit", () => { for (const home of homes) fs.rmSync(home, { recursive: true, force: true }); });

// A browser of the engine under test (or another), playing its sound to the
// tests' own sound server; touchScreen: its pages may be a phone's.
export async function launchBrowser({ which = engine, touchScreen = false } = {}) {
  // A home of its own: what a browser downloads unasked, or keeps there, never lands in the user's.
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "plinkart-home-"));
  homes.push(home);
  const env = { ...process.env, HOME: home, PULSE_SERVER: await startSoundServer() };
  if (which === "firefox") return launchFirefox(env, { touchScreen });
  if (which === "webkit") return launchWebKit({ ...env, DISPLAY: await startDisplay() });
  return launchChromium(env);
}

// For a test file: the site served and a browser started before its tests,
// both ended after them. Gives { url, browser } once they run.
export function servedInBrowser(options) {
  const setUp = {};
  before(async () => {
    setUp.served = await serveSite();
    setUp.url = setUp.served.url;
    setUp.browser = await launchBrowser(options);
  });
  after(async () => {
    await setUp.browser.close();
    setUp.served.server.close();
  });
  return setUp;
}
export const servedInChromium = servedInBrowser;

// A browser context whose pages save downloads into folder.
export function downloadingInto(browser, folder) {
  return browser.createBrowserContext({ downloadBehavior: { policy: "allow", downloadPath: folder } });
}

// Resolves once the program runs and shows its first screen.
export function programShown(page) {
  return page.waitForFunction(() => typeof Plinkart === "object" && Plinkart.running && !Plinkart.canvas.hidden,
                              { timeout: 30000 });
}

// A page with the program started and its first screen shown. firstKey is
// pressed as soon as the program runs: it ends the title before its palette
// play and demo take random numbers for as long as they run, as a key at the
// start of a headless key script does.
export async function openProgram(browser, url, { width = 1000, height = 800, scale = 1, firstKey = null } = {}) {
  const page = await browser.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.setViewport({ width, height, deviceScaleFactor: scale });
  await page.goto(url);
  await page.waitForFunction(() => typeof Plinkart === "object" && Plinkart.running, { timeout: 30000 });
  if (firstKey) await page.keyboard.press(firstKey);
  await page.waitForFunction(() => !Plinkart.canvas.hidden, { timeout: 30000 });
  return page;
}

// The headless runs' folders are left for a person to look into only when a test failed.
const folders = [];
process.on("exit", (code) => {
  if (code === 0) for (const folder of folders) fs.rmSync(folder, { recursive: true, force: true });
});

export function freshFolder() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "plinkart-test-"));
  folders.push(folder);
  return folder;
}

// Runs the headless program in a fresh folder, or again in the folder of an
// earlier run; gives that folder.
export function runHeadless(args, folder = freshFolder()) {
  const out = execFileSync(binary, ["--headless", "--mouse", ...args], { cwd: folder, timeout: 60000 });
  fs.writeFileSync(path.join(folder, "out.txt"), out);
  return folder;
}

// Resolves once the program has taken every key and click the page held for
// it, into its own queue: what it does with them may still be under way.
export function inputTaken(page) {
  return page.waitForFunction(() => Plinkart.input.keys.length === 0 && Plinkart.input.clicks.length === 0,
                              { timeout: 15000 });
}

// Polls until the canvas shows exactly the pixels of the PNG file, or the
// deadline passes; gives the number of pixels that differ at the end. A
// picture that differs is left beside the PNG as NAME-actual.png.
export async function canvasMatches(page, pngFile, deadlineMs = 15000) {
  const png = fs.readFileSync(pngFile).toString("base64");
  const differing = await page.evaluate(async (png, deadlineMs) => {
    const image = new Image();
    image.src = "data:image/png;base64," + png;
    await image.decode();
    const reference = document.createElement("canvas");
    reference.width = image.width;
    reference.height = image.height;
    const context = reference.getContext("2d");
    context.drawImage(image, 0, 0);
    const want = context.getImageData(0, 0, image.width, image.height).data;
    const screen = Plinkart.canvas;
    const end = performance.now() + deadlineMs;
    for (;;) {
      let count = want.length / 4;
      if (screen.width === image.width && screen.height === image.height && !screen.hidden) {
        const have = screen.getContext("2d").getImageData(0, 0, screen.width, screen.height).data;
        count = 0;
        for (let i = 0; i < want.length; i += 4)
          if (have[i] !== want[i] || have[i + 1] !== want[i + 1] || have[i + 2] !== want[i + 2]) ++count;
      }
      if (count === 0 || performance.now() > end) return count;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }, png, deadlineMs);
  if (differing > 0) {
    const shown = await page.evaluate(() => Plinkart.canvas.toDataURL("image/png").split(",")[1]);
    fs.writeFileSync(pngFile.replace(/\.png$/, "-actual.png"), Buffer.from(shown, "base64"));
  }
  return differing;
}

// The page point at the centre of a picture pixel, moved back to a whole page
// pixel where that is still within it: engines deliver a point between page
// pixels rounded (Firefox) or cut (Chromium).
export async function pagePointOf(page, x, y) {
  return page.evaluate((x, y) => {
    const box = Plinkart.canvas.getBoundingClientRect();
    const within = (start, i, size) => {
      const centre = start + (i + 0.5) * size;
      return Math.floor(centre) >= start + i * size ? Math.floor(centre) : centre;
    };
    return { x: within(box.left, x, box.width / Plinkart.canvas.width),
             y: within(box.top, y, box.height / Plinkart.canvas.height) };
  }, x, y);
}

// The samples of a mono 16-bit WAV file.
export function wavSamples(file) {
  const bytes = fs.readFileSync(file);
  let at = 12;
  while (bytes.toString("latin1", at, at + 4) !== "data") at += 8 + bytes.readUInt32LE(at + 4);
  const length = bytes.readUInt32LE(at + 4) / 2;
  return new Int16Array(bytes.buffer.slice(bytes.byteOffset + at + 8, bytes.byteOffset + at + 8 + length * 2));
}

// What the page says about its own work: the refusals that stand until
// closed, and the last line that fades ("" when gone).
export const notices = (page) => page.evaluate(() => ({
  refusals: [...document.querySelectorAll("#refusals span")].map((line) => line.textContent),
  notice: document.getElementById("notice").hidden ? "" : document.getElementById("notice").textContent,
}));

// What the page and the program stand at, for a failure's message.
export const pageState = (page) => page.evaluate(() => JSON.stringify({
  running: Plinkart.running,
  name: Plinkart.files.current().name,
  players: Plinkart.program.playerCount(),
  keysWaiting: Plinkart.input.keys.length,
  status: document.getElementById("status-text").textContent,
  question: document.getElementById("question").textContent,
  focus: document.activeElement && (document.activeElement.id || document.activeElement.tagName),
  notices: [...document.querySelectorAll("#refusals span, #notice")].map((line) => line.textContent),
}));

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
