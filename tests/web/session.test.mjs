// One session typed into the page and run as a headless key script: after
// each step the canvas shows exactly the headless screenshot's pixels, and
// Esc leaves the closing page the program writes for a page. Also: keys the
// browser would take stay with the program, the restart button and a reload
// start it again, and the window's Ctrl-F5, Ctrl-F6 and Ctrl-F7 become downloads.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { canvasMatches, downloadingInto, freshFolder, inputTaken, lacks, openProgram, pagePointOf, root, runHeadless,
         servedInChromium, sleep } from "./support.mjs";

const chromium = servedInChromium();

const seed = 7;

// Each step: its name, its headless tokens, and what is done in the page. A
// step's headless waits let every note end before the next step.
const steps = [
  ["start", "Right wait:500", async (page) => page.keyboard.press("ArrowRight")],
  ["keys", "d Right Right Down Down wait:2000", async (page) => {
    for (const key of ["d", "ArrowRight", "ArrowRight", "ArrowDown", "ArrowDown"]) await page.keyboard.press(key);
  }],
  ["clicks", "click:84,50 wait:1000 click:114,80 wait:1000", async (page) => {
    for (const [x, y] of [[84, 50], [114, 80]]) {
      const point = await pagePointOf(page, x, y);
      await page.mouse.click(point.x, point.y, { delay: 50 });
      // The program keeps every click and acts on each in turn.
      await inputTaken(page);
    }
  }],
  ["saved", 'F3 "song" Enter wait:1000', async (page) => {
    await page.keyboard.press("F3");
    await page.keyboard.type("song");
    await page.keyboard.press("Enter");
  }],
  ["erased", "F10 y wait:1000", async (page) => {
    await page.keyboard.press("F10");
    await page.keyboard.press("y");
  }],
  ["loaded", 'F4 "song" Enter wait:1000', async (page) => {
    await page.keyboard.press("F4");
    await page.keyboard.type("song");
    await page.keyboard.press("Enter");
  }],
  ["options", "Shift-F7 wait:500", async (page) => {
    await page.keyboard.down("Shift");
    await page.keyboard.press("F7");
    await page.keyboard.up("Shift");
  }],
  ["closed", "Esc wait:500", async (page) => page.keyboard.press("Escape")],
  ["help", "F1 wait:500", async (page) => page.keyboard.press("F1")],
  ["left-help", "Esc wait:500", async (page) => page.keyboard.press("Escape")],
  ["players", "F5 F5 F6 wait:3000 F6 wait:1000", async (page) => {
    for (const key of ["F5", "F5", "F6"]) await page.keyboard.press(key);
    // The players walk for as long as in the headless run: the time is the step.
    await sleep(3000);
    await page.keyboard.press("F6");
  }],
];

test("the page shows the headless program's pixels at every step and ends alike", async () => {
  const script = steps.map(([name, tokens]) => `${tokens} shot:${name}.png`).join(" ");
  // The page's own help, which the headless program reads from its current folder.
  const folder = freshFolder();
  fs.copyFileSync(path.join(root, "assets/page/help/PLINKA.hlp"), path.join(folder, "PLINKA.hlp"));
  const headless = runHeadless(["--seed", String(seed), "--keys", `${script} Esc`], folder);

  const page = await openProgram(chromium.browser, `${chromium.url}?seed=${seed}`);
  // A reload would lose this: F5 and the others must not reach the browser.
  await page.evaluate(() => { window.stillHere = true; });
  for (const [name, , act] of steps) {
    await act(page);
    const differing = await canvasMatches(page, path.join(headless, `${name}.png`));
    assert.equal(differing, 0, `${name}: ${differing} pixels differ from ${headless}/${name}.png`);
  }
  assert.equal(await page.evaluate(() => window.stillHere), true, "a key reached the browser and reloaded the page");

  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("closing").hidden, { timeout: 10000 });
  const closing = await page.$eval("#closing-text", (pre) => pre.textContent);
  // The page leaves out what the program said before its screen opened (the
  // first start's line); its closing page opens and ends as the terminal's,
  // and between them speaks of what a page has, not of a README or a command line.
  const out = fs.readFileSync(path.join(headless, "out.txt"), "latin1").replace(/^Making directory for song drawings \n/, "");
  const lines = out.split("\n");
  assert.ok(closing.startsWith(lines.slice(0, 3).join("\n")), closing);
  assert.ok(closing.endsWith(lines.slice(-3).join("\n")), closing);
  assert.doesNotMatch(closing, /README|--help/);
  assert.equal(await page.evaluate(() => Plinkart.exitCode), 0);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the restart button and a reload start the program again", async () => {
  const headless = runHeadless(["--seed", String(seed), "--keys", "Right wait:500 shot:first.png Esc"]);
  const page = await openProgram(chromium.browser, `${chromium.url}?seed=${seed}`);
  // The title's players run until a key; the editor's first screen follows it.
  const firstScreen = async (when) => {
    await page.keyboard.press("ArrowRight");
    assert.equal(await canvasMatches(page, path.join(headless, "first.png")), 0, when);
  };
  await firstScreen("at the first start");
  await page.keyboard.press("Escape");
  await page.waitForSelector("#restart", { visible: true });
  await page.click("#restart");
  await page.waitForFunction(() => Plinkart.running && !Plinkart.canvas.hidden);
  await firstScreen("after the restart button");
  await page.reload();
  await page.waitForFunction(() => typeof Plinkart === "object" && Plinkart.running && !Plinkart.canvas.hidden);
  await firstScreen("after a reload");
  await page.close();
});

test("Ctrl-F5, Ctrl-F6 and Ctrl-F7 download the screen, the sound and the chords", { skip: lacks("downloads") },
     async () => {
  const folder = freshFolder();
  const page = await openProgram(await downloadingInto(chromium.browser, folder), `${chromium.url}?seed=${seed}`,
                                 { firstKey: "ArrowRight" });
  const withCtrl = async (...keys) => {
    await page.keyboard.down("Control");
    for (const key of keys) await page.keyboard.press(key);
    await page.keyboard.up("Control");
  };
  await withCtrl("F6", "F7");
  await page.keyboard.press("d");  // paints a note and sounds it
  // Cell (2, 1), where the first key put the cursor, turns red on the canvas
  // only in the note's own wait: the captures then hold the note.
  await page.waitForFunction(() => {
    const [red, green, blue] = Plinkart.canvas.getContext("2d").getImageData(24, 8, 1, 1).data;
    return red === 170 && green === 0 && blue === 0;
  }, { timeout: 15000 });
  await withCtrl("F5", "F6", "F7");
  const names = ["plinkart-001.png", "plinkart-001.wav", "plinkart-001.mid"];
  // Done only when no partial download (Chromium's .crdownload) is left beside the files.
  const stored = () => fs.readdirSync(folder).sort();
  for (let tries = 0; tries < 50 && stored().join() !== [...names].sort().join(); ++tries) await sleep(100);
  assert.deepEqual(stored(), [...names].sort());
  // The picture is the canvas, pixel for pixel; the sound and the chords hold the note.
  assert.equal(await canvasMatches(page, path.join(folder, names[0]), 0), 0);
  const sound = fs.readFileSync(path.join(folder, names[1]));
  assert.equal(sound.toString("latin1", 0, 4), "RIFF");
  assert.ok(new Int16Array(sound.buffer.slice(sound.byteOffset + 44)).some((sample) => Math.abs(sample) > 1000));
  assert.equal(fs.readFileSync(path.join(folder, names[2])).toString("latin1", 0, 4), "MThd");
  await page.close();
});
