// After one visit the page opens and plays with the server stopped; the
// browser finds nothing missing to install it as an app, and its icons are
// the ones the desktop package draws.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { binary, lacks, programShown, site, servedInChromium } from "./support.mjs";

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
