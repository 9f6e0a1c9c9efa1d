// What a first visit fetches, compressed as a host sends it (gzip -9, as
// scripts/serve_site.py does), stays small: a phone on a slow network
// waits for every byte before the program's first frame. Counted until the
// offline copy is kept (the manifest's icons and the service worker come
// around the first frame, sooner or later), each file once.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import zlib from "node:zlib";
import { programShown, servedInBrowser, site } from "./support.mjs";

const kFirstLoadBytes = 150 * 1024;
const context = servedInBrowser();

test("a first visit fetches under 150 KB compressed", async () => {
  const fetched = new Set();
  const note = (request) => fetched.add(new URL(request.url, "http://x").pathname.slice(1) || "index.html");
  context.served.server.on("request", note);
  const page = await context.browser.newPage();
  await page.goto(context.served.url + "?seed=3");
  await programShown(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  context.served.server.off("request", note);
  await page.close();

  const sizes = [...fetched].map((file) => [file, zlib.gzipSync(fs.readFileSync(path.join(site, file)), { level: 9 }).length]);
  const total = sizes.reduce((sum, [, bytes]) => sum + bytes, 0);
  for (const file of ["index.html", "program_fetch.js", "main.js", "plinkart.wasm"])
    assert.ok(fetched.has(file), `${file} is fetched`);
  assert.ok(total < kFirstLoadBytes, `${(total / 1024).toFixed(1)} KB: ${JSON.stringify(sizes)}`);
});
