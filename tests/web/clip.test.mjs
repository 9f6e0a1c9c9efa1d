// The page's Clip: the clip of the current drawing, made in a worker while
// the program on screen runs on, read back by Debian's ffprobe and ffmpeg:
// its codecs, size, length and metadata, and the frames the desktop's clip
// of the same run has. Cancel keeps nothing; a length out
// of range is refused; the first visit loads none of the clip's files. An
// engine without the encoders shows the line that says so.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { binary, engine, freshFolder, openProgram, pageState, servedInBrowser } from "./support.mjs";

const context = servedInBrowser();
const seed = 5;
const kClipFiles = ["clip.js", "clip_worker.js", "mediabunny.js"];

// The page with CHORDS in the editor and three players placed (standing
// until F6), and the Clip box open once it knows the browser's encoders.
async function chordsWithClipBox() {
  const page = await openProgram(context.browser, `${context.served.url}?seed=${seed}`, { firstKey: "ArrowRight" });
  await page.keyboard.press("F4");
  await page.keyboard.type("CHORDS");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => Plinkart.files.current().name.toUpperCase() === "CHORDS.PIC", { timeout: 15000 });
  for (let i = 0; i < 3; ++i) await page.keyboard.press("F5");
  await page.waitForFunction(() => Plinkart.program.playerCount() === 3, { timeout: 15000 }).catch(async (error) => {
    throw new Error(`${error.message}: ${await pageState(page)}`);
  });
  await page.evaluate(() => { Plinkart.offered = []; });
  await page.click("#clip");
  await page.waitForFunction(() => {
    const line = document.getElementById("clip-line");
    return line && !line.textContent.startsWith("Asking");
  }, { timeout: 60000 });
  const line = await page.evaluate(() => document.getElementById("clip-line").textContent);
  return { page, line };
}

// What stops a clip being made here, from the box's own line; "" when nothing does.
const missing = (line) => (line.startsWith("This browser cannot make a clip: it has no ") ? line : "");

// Starts a clip of the given length in the box.
async function makeClip(page, seconds, picture) {
  await page.evaluate((seconds, picture) => {
    document.getElementById("clip-seconds").value = String(seconds);
    document.querySelector(`input[name=clip-kind][value=${picture ? "video" : "sound"}]`).checked = true;
  }, seconds, picture);
  await page.evaluate(() => [...document.querySelectorAll("#clip-choices button")].find((b) => b.textContent === "Make").click());
}

// The clip once made, downloaded into folder.
async function offeredFile(page, folder) {
  await page.waitForFunction(() => / is ready /.test(document.getElementById("clip-line").textContent) ||
                                   /could not/.test(document.getElementById("clip-line").textContent),
                             { timeout: 120000 });
  const line = await page.evaluate(() => document.getElementById("clip-line").textContent);
  assert.match(line, / is ready /);
  await page.evaluate(() => [...document.querySelectorAll("#clip-box button")].find((b) => b.textContent === "Download").click());
  await page.waitForFunction(() => Plinkart.offered.length === 1, { timeout: 15000 });
  const { name, base64 } = await page.evaluate(async () => {
    const { name, blob } = Plinkart.offered[0];
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return { name, base64: btoa(text) };
  });
  const file = path.join(folder, name);
  fs.writeFileSync(file, Buffer.from(base64, "base64"));
  return file;
}

const probe = (file) => execFileSync("ffprobe", ["-v", "error", "-show_entries",
  "stream=codec_type,codec_name,width,height:format=duration:format_tags=title,comment", "-of", "json", file]).toString();

// Frame n of a clip as RGB bytes. Both clips are painted as BT.601 studio
// range (clip_painter.cpp), and read so: Firefox labels whatever it is
// given as BT.709.
const frameOf = (clip, n) => execFileSync("ffmpeg", ["-v", "error", "-i", clip, "-vf",
  `fps=30,select='eq(n\\,${n})',scale=in_color_matrix=bt601:in_range=tv`, "-fps_mode", "passthrough", "-f", "rawvideo",
  "-pix_fmt", "rgb24", "-"], { maxBuffer: 1 << 28 });

function psnr(a, b) {
  let squares = 0;
  for (let i = 0; i < a.length; ++i) squares += (a[i] - b[i]) ** 2;
  return squares === 0 ? 99 : 10 * Math.log10((255 * 255 * a.length) / squares);
}

test("the first visit loads none of the clip's files", async () => {
  const page = await openProgram(context.browser, context.served.url);
  const loaded = await page.evaluate(() => performance.getEntriesByType("resource").map((entry) => entry.name));
  for (const file of kClipFiles) assert.ok(!loaded.some((name) => name.endsWith("/" + file)), `${file} was loaded`);
  await page.close();
});

test("a 10 s clip has its codecs, size, length and metadata, and the desktop's frames of the same run", async (t) => {
  const { page, line } = await chordsWithClipBox();
  if (missing(line)) {
    assert.match(line, /^This browser cannot make a clip: it has no (WebCodecs|H\.264 encoder|AAC or Opus encoder)\.$/);
    assert.equal(await page.evaluate(() => document.getElementById("clip-choices").hidden), true, "a clip is offered");
    await page.close();
    return t.skip(`${engine}: ${line}`);
  }
  await makeClip(page, 10, true);
  const folder = freshFolder();
  const file = await offeredFile(page, folder);
  await page.close();
  assert.equal(path.basename(file), "CHORDS.mp4");

  const { streams, format } = JSON.parse(probe(file));
  assert.deepEqual(streams.map((s) => s.codec_name), ["h264", engine === "webkit" ? "aac" : streams[1].codec_name]);
  assert.match(streams[1].codec_name, /^(aac|opus)$/);
  assert.deepEqual([streams[0].width, streams[0].height], [1280, 960]);
  assert.ok(Math.abs(Number(format.duration) - 10) <= 1 / 30, `${format.duration} s`);
  assert.equal(format.tags.title, "CHORDS");
  assert.equal(format.tags.comment, `seed ${seed}`);

  // The desktop's clip of the same run (its frames within 40 dB of the
  // screen: tests/e2e/clip_test.cpp): at five moments the page's frame is
  // the desktop's, to 38 dB as two encodings' losses add up, and far from
  // the desktop's a second before and after, when the players stood elsewhere.
  const desktop = path.join(folder, "desktop.mp4");
  execFileSync(binary, ["--headless", "--seed", String(seed), "--keys", "F5 F5 F5 F6 wait:10000 F6",
                        "--video-out", desktop, "CHORDS"], { cwd: folder });
  for (const n of [75, 130, 185, 240, 270]) {
    const frame = frameOf(file, n);
    const same = psnr(frame, frameOf(desktop, n));
    const elsewhere = Math.max(psnr(frame, frameOf(desktop, n - 30)), psnr(frame, frameOf(desktop, n + 29)));
    assert.ok(same >= 38 && elsewhere < same - 5, `frame ${n}: ${same.toFixed(1)} dB, a second away ${elsewhere.toFixed(1)} dB`);
  }
});

test("the screen runs on while a clip is made, a second Clip starts none, and Cancel keeps nothing", async (t) => {
  const { page, line } = await chordsWithClipBox();
  if (missing(line)) {
    await page.close();
    return t.skip(`${engine}: ${line}`);
  }
  // The players walk on screen; every picture the program puts on the canvas is counted.
  await page.keyboard.press("F6");
  await page.evaluate(() => {
    const put = Plinkart.screen.put;
    window.puts = 0;
    Plinkart.screen.put = function (...args) {
      ++window.puts;
      return put.apply(this, args);
    };
  });
  await makeClip(page, 60, true);
  await page.waitForFunction(() => document.getElementById("clip-progress").value >= 0.5, { timeout: 120000 });
  const puts = await page.evaluate(() => window.puts);
  assert.ok(puts > 0, "the program put nothing on the canvas while half the clip was made");
  // Clip again meanwhile shows the clip being made, and starts none.
  await page.click("#clip");
  assert.deepEqual(await page.evaluate(() => [document.getElementById("clip-line").textContent,
                                              document.getElementById("clip-progress").hidden]),
                   ["Making a 60 s video of the drawing\u2026", false]);
  await page.evaluate(() => [...document.querySelectorAll("#clip-box button")].find((b) => b.textContent === "Cancel").click());
  const after = await page.evaluate(() => ({
    line: document.getElementById("clip-line").textContent,
    making: !document.getElementById("clip-progress").hidden,
    choices: !document.getElementById("clip-choices").hidden,
    download: !document.querySelector("#clip-box button:nth-last-of-type(2)").hidden,
    offered: Plinkart.offered.length,
  }));
  assert.deepEqual(after, { line: "The clip was cancelled.", making: false, choices: true, download: false, offered: 0 });
  await page.close();
});

test("a length outside 10 to 60 s is refused in one line", async (t) => {
  const { page, line } = await chordsWithClipBox();
  if (missing(line)) {
    await page.close();
    return t.skip(`${engine}: ${line}`);
  }
  for (const seconds of [9, 61, 12.5]) {
    await makeClip(page, seconds, false);
    assert.equal(await page.evaluate(() => document.getElementById("clip-line").textContent), "A clip lasts 10 to 60 s.");
    assert.equal(await page.evaluate(() => document.getElementById("clip-progress").hidden), true);
  }
  await page.close();
});

test("the sound alone is a 10 s AAC or Opus file", async (t) => {
  const { page, line } = await chordsWithClipBox();
  if (missing(line)) {
    await page.close();
    return t.skip(`${engine}: ${line}`);
  }
  await makeClip(page, 10, false);
  const file = await offeredFile(page, freshFolder());
  await page.close();
  const { streams, format } = JSON.parse(probe(file));
  const aac = path.extname(file) === ".m4a";
  assert.equal(path.basename(file), aac ? "CHORDS.m4a" : "CHORDS.opus");
  assert.deepEqual(streams.map((s) => [s.codec_type, s.codec_name]), [["audio", aac ? "aac" : "opus"]]);
  assert.ok(Math.abs(Number(format.duration) - 10) <= 1 / 30, `${format.duration} s`);
});
