// After one visit the page opens and plays with the server stopped; the
// browser finds nothing missing to install it as an app, and its icons are
// the ones the desktop package draws. A first visit transfers each file
// once; a new version served reaches the next visit whole, never mixed with
// the old one, whatever the browser's HTTP cache kept.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { binary, freshFolder, lacks, programShown, root, site, servedInChromium } from "./support.mjs";

const context = servedInChromium();

test("the browser can install the page, with the desktop's icons", { skip: lacks("installability") }, async () => {
  const page = await context.browser.newPage();
  await page.goto(context.served.url);
  await programShown(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const session = await page.target().createCDPSession();
  const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, []);
  await page.close();

  const manifest = JSON.parse(fs.readFileSync(path.join(site, "manifest.webmanifest"), "utf8"));
  const drawn = fs.mkdtempSync(path.join(os.tmpdir(), "plinkart-icons-"));
  for (const icon of manifest.icons) {
    const size = icon.sizes.split("x")[0];
    const file = path.join(drawn, icon.src);
    execFileSync(path.join(path.dirname(binary), "plinkart_icongen"), [file, size]);
    assert.deepEqual(fs.readFileSync(path.join(site, icon.src)), fs.readFileSync(file), icon.src);
  }
  fs.rmSync(drawn, { recursive: true });
});

test("with the server stopped, a reload opens the page and it plays", async () => {
  const page = await context.browser.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.goto(`${context.served.url}?seed=2`);
  await programShown(page);
  await page.evaluate(() => navigator.serviceWorker.ready);

  context.served.server.close();
  context.served.server.closeAllConnections();
  await page.reload();
  await programShown(page);
  await page.evaluate(() => { Plinkart.sound.recording = []; });
  // The first key starts the sound and ends the title; a player is set loose.
  for (const key of ["ArrowRight", "F5", "F6"]) await page.keyboard.press(key);
  await page.waitForFunction(() => Plinkart.sound.recording.length > 3, { timeout: 10000 });
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Serves the site in folder as a host that lets browsers keep files a day
// would; counts the requests for each file, and apart those of the page itself.
function serveAsHost(folder) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm" };
  const requests = {};
  const pageRequests = {};
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, "http://x").pathname.slice(1) || "index.html";
    const file = path.join(folder, name);
    if (name.includes("..") || !fs.existsSync(file)) return response.writeHead(404).end();
    requests[name] = (requests[name] || 0) + 1;
    if (!request.headers.referer?.endsWith("/service_worker.js")) pageRequests[name] = (pageRequests[name] || 0) + 1;
    response.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream",
                              "Cache-Control": "max-age=86400" });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) =>
    server.listen(0, "127.0.0.1", () => resolve({ server, requests, pageRequests, url: `http://127.0.0.1:${server.address().port}/` })));
}

// The version the page's files came from: the build's worker names it in its cache.
const siteCaches = (page) => page.evaluate(async () =>
  (await caches.keys()).filter((name) => name.startsWith("plinkart-") && name !== "plinkart-visits"));

test("a first visit transfers each file once, and a new version reaches the next visit whole", async (t) => {
  const folder = freshFolder();
  fs.cpSync(site, folder, { recursive: true });
  const host = await serveAsHost(folder);
  // Stopped however the test ends: a server left listening keeps the test file from ending.
  t.after(() => {
    host.server.close();
    host.server.closeAllConnections();
  });
  const page = await context.browser.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.goto(host.url);
  await programShown(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
  const twice = (requests) => Object.entries(requests).filter(([, count]) => count > 1);
  assert.deepEqual(twice(host.pageRequests), [], "files the page fetched more than once");
  if (!lacks("httpCache")) assert.deepEqual(twice(host.requests), [], "files fetched more than once");
  const [first] = await siteCaches(page);

  // A new version is served: its worker differs, as the build writes it.
  fs.appendFileSync(path.join(folder, "main.js"), "\nwindow.siteVersion = 2;\n");
  execFileSync("cmake", [`-DSITE=${folder}`, `-DWORKER=${path.join(root, "src/platform/page/site/service_worker.js")}`,
                         "-P", path.join(root, "cmake/site_files.cmake")]);
  await page.reload();
  await programShown(page);
  assert.equal(await page.evaluate(() => window.siteVersion ?? null), null, "this visit began with the old version");
  // The browser finds the new worker at this visit; it takes over once installed.
  await page.waitForFunction(async (first) => {
    const names = (await caches.keys()).filter((name) => name.startsWith("plinkart-") && name !== "plinkart-visits");
    const registration = await navigator.serviceWorker.getRegistration();
    return names.some((name) => name !== first) && !registration.installing && !registration.waiting;
  }, { timeout: 30000, polling: 200 }, first);
  const fetched = await page.evaluate(async () => (await fetch("main.js")).text());
  assert.doesNotMatch(fetched, /siteVersion/, "a visit never mixes two versions");

  await page.reload();
  await programShown(page);
  assert.equal(await page.evaluate(() => window.siteVersion), 2, "the next visit has the new version");
  assert.deepEqual(page.errors, []);
  await page.close();
});
