// The page keeps the drawing folder and plinka.cfg across visits, says so in
// one line when the browser refuses, hands out the drawing and printed pages
// as the desktop writes them, and takes drawings from the user's computer
// under the program's own name rules, hostile ones included.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { canvasMatches, inputTaken, lacks, notices, openProgram, programShown, runHeadless, servedInChromium,
         sleep } from "./support.mjs";

const context = servedInChromium();

const seed = 5;

// Types headless key tokens into the page: key names, "quoted text", wait:MS.
// A wait is time, as in the headless run: the program takes at most 15 keys
// ahead (the PC's type-ahead buffer; more are lost) and plays a note for
// each key in Draw mode, and how many it has acted on the page cannot see.
async function typeTokens(page, tokens) {
  const names = { Esc: "Escape", Right: "ArrowRight", Left: "ArrowLeft", Up: "ArrowUp", Down: "ArrowDown" };
  for (const token of tokens.match(/"[^"]*"|\S+/g)) {
    if (token.startsWith('"')) {
      await page.keyboard.type(token.slice(1, -1));
    } else if (token.startsWith("wait:")) {
      await sleep(Number(token.slice(5)));
    } else if (token.startsWith("Shift-")) {
      await page.keyboard.down("Shift");
      await page.keyboard.press(token.slice(6));
      await page.keyboard.up("Shift");
    } else {
      await page.keyboard.press(names[token] || token);
    }
  }
}

async function reloadProgram(page) {
  await page.evaluate(() => Plinkart.storage.settled());
  await page.reload();
  await programShown(page);
}

// The files the page offered for download since the last call, as { name, bytes }.
async function offered(page, count) {
  await page.waitForFunction((count) => Plinkart.offered.length >= count, { timeout: 15000 }, count);
  const files = await page.evaluate(async () => {
    const files = [];
    for (const { name, blob } of Plinkart.offered)
      files.push({ name, bytes: Array.from(new Uint8Array(await blob.arrayBuffer())) });
    Plinkart.offered = [];
    return files;
  });
  return files.map(({ name, bytes }) => ({ name, bytes: Buffer.from(bytes) }));
}

test("a saved drawing and a changed option are there after a reload, as after a second desktop run", async () => {
  const first = "Right wait:500 d Right Right Down wait:1000 F3 \"song\" Enter wait:500 Shift-F7 Right Enter Esc wait:500";
  const second = "Right wait:500 F4 Enter wait:1000 shot:chooser.png Esc wait:500 Shift-F7 wait:500 shot:options.png Esc";
  const headless = runHeadless(["--seed", String(seed), "--keys", `${first} Esc`]);

  const page = await openProgram(context.browser, `${context.served.url}?seed=${seed}`);
  assert.equal(await page.evaluate(() => Plinkart.storage.state), "kept");
  await typeTokens(page, first);
  // A busy page may still be taking the keys: the reload comes once the program has written the option.
  // The page has live MIDI (none picked): it says so after the tables, as the window does.
  const settings = Array.from(Buffer.concat([fs.readFileSync(path.join(headless, "plinka.cfg")),
                                             Buffer.from("MIDI out \r\nMIDI in \r\nMIDI channels one\r\n")]));
  await page.waitForFunction((want) => Plinkart.FS.analyzePath("/home/web_user/plinka.cfg").exists &&
                                       Plinkart.FS.readFile("/home/web_user/plinka.cfg").join() === want.join(),
                             { timeout: 15000 }, settings);
  await reloadProgram(page);
  const kept = await page.evaluate(() => Array.from(Plinkart.FS.readFile("/home/web_user/plinka.cfg")));
  assert.deepEqual(kept, settings);
  // The option changed the drawing after its save: the seeded visit keeps it
  // first, as a file the desktop's second run finds in its folder too.
  const { notice } = await notices(page);
  assert.match(notice, /^Your drawing is kept as song-2\.pic/);
  const unsaved = await page.evaluate(() => Array.from(Plinkart.FS.readFile("/home/web_user/drawing/song-2.pic")));
  fs.writeFileSync(path.join(headless, "drawing", "song-2.pic"), Buffer.from(unsaved));
  runHeadless(["--seed", String(seed), "--keys", `${second} Esc`], headless);
  const [chooserSteps, optionSteps] = second.split(" shot:chooser.png ");
  await typeTokens(page, chooserSteps);
  assert.equal(await canvasMatches(page, path.join(headless, "chooser.png")), 0, "the F4 chooser after the reload");
  await typeTokens(page, optionSteps.replace(" shot:options.png Esc", ""));
  assert.equal(await canvasMatches(page, path.join(headless, "options.png")), 0, "the options menu after the reload");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a browser that refuses storage gets one line, and the program goes on", { skip: lacks("preload") }, async () => {
  const page = await context.browser.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.evaluateOnNewDocument(() => Object.defineProperty(window, "indexedDB", { value: undefined }));
  await page.goto(`${context.served.url}?seed=${seed}`);
  await page.waitForFunction(() => typeof Plinkart === "object" && Plinkart.running, { timeout: 30000 });
  const { refusals } = await notices(page);
  assert.match(refusals.join(), /^Not kept: this browser keeps nothing for this page; /);
  await typeTokens(page, 'Right F3 "lost" Enter');
  await page.waitForFunction(() => Plinkart.FS.readdir("/home/web_user/drawing").includes("lost.pic"));
  assert.equal(await page.evaluate(() => Plinkart.running), true);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("Download gives the drawing as the desktop saves it; P gives the printer's bytes and their page", async () => {
  const keys = 'Right wait:500 d Right Right Down Down 5 Right wait:1000 F9 Right Down F9 wait:1500 F3 "tune" Enter wait:500';
  const headless = runHeadless(["--seed", String(seed), "--keys", `${keys} P wait:2000 Esc`]);
  runHeadless(["--print-preview", "plinka.prn", "page.png"], headless);

  const page = await openProgram(context.browser, `${context.served.url}?seed=${seed}`);
  await page.evaluate(() => { Plinkart.offered = []; });
  await typeTokens(page, keys);
  // A busy page may still be taking the keys: the save is done when the drawing has its name.
  await page.waitForFunction(() => Plinkart.files.drawing().name === "tune.pic", { timeout: 15000 });
  await page.click("#download");
  const [drawing] = await offered(page, 1);
  assert.equal(drawing.name, "tune.pic");
  assert.deepEqual(drawing.bytes, fs.readFileSync(path.join(headless, "drawing/tune.pic")));

  await page.keyboard.press("P");
  const [stream, preview] = await offered(page, 2);
  assert.match(stream.name, /\.prn$/);
  assert.deepEqual(stream.bytes, fs.readFileSync(path.join(headless, "plinka.prn")));
  assert.match(preview.name, /\.png$/);
  // The page's PNG shows exactly the pixels of the desktop's preview.
  fs.writeFileSync(path.join(headless, "page-web.png"), preview.bytes);
  const differing = await page.evaluate(async (mine, theirs) => {
    const pixels = async (base64) => {
      const image = new Image();
      image.src = "data:image/png;base64," + base64;
      await image.decode();
      const canvas = Object.assign(document.createElement("canvas"), { width: image.width, height: image.height });
      canvas.getContext("2d").drawImage(image, 0, 0);
      return { size: [image.width, image.height], data: canvas.getContext("2d").getImageData(0, 0, image.width, image.height).data };
    };
    const [a, b] = [await pixels(mine), await pixels(theirs)];
    if (a.size.join() !== b.size.join()) return -1;
    return a.data.filter((value, i) => value !== b.data[i]).length;
  }, preview.bytes.toString("base64"), fs.readFileSync(path.join(headless, "page.png")).toString("base64"));
  assert.equal(differing, 0);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Some of the desktop reader's malformed cases.
const wideRow = "7 ".repeat(1000);
const manyRows = "s 120 80\n" + "5\n".repeat(300);
const junk = Buffer.from(Array.from({ length: 4000 }, (_, i) => (i * 131 + 7) % 256));
const malformed = [
  ["huge", "s 1000 500\n"],
  ["negative", "s -5 99999999999\n"],
  ["far", "g 200 3\n4\ng 3 -7\n5\ng 0 0\n6\n"],
  ["pastend", "g 119 80\n1 2 3 4 5\n"],
  ["rows", manyRows],
  ["wide", wideRow],
  ["timing", "t x 0\nt -1 0.05\nt 1e999 nan\nt 1e300 2e9\n"],
  ["tabs", "s\t3\t3\n1\t2\t3\n"],
  ["junk", junk],
  ["empty", ""],
  ["path", "f\n500 1 1 500 0 3 -1 -1 4 5 6\n7 8 9"],
];

async function drop(page, files) {
  await page.evaluate((files) => {
    const transfer = new DataTransfer();
    for (const [name, base64] of files)
      transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
    window.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, cancelable: true }));
  }, files.map(([name, bytes]) => [name, Buffer.from(bytes).toString("base64")]));
}

test("dropped malformed drawings are read as on the desktop, and the page goes on", async () => {
  // The desktop saves each one again as it read it (as out1, out2, ...: the
  // prompt takes eight letters); the page's Download gives the same file.
  const steps = malformed.map(([name], i) => `F4 "${name}" Enter wait:300 F3 "out${i}" Enter wait:300`).join(" ");
  const headless = runHeadless(["--seed", String(seed), "--keys", "Right Esc"]);
  for (const [name, bytes] of malformed) fs.writeFileSync(path.join(headless, "drawing", name + ".pic"), bytes);
  runHeadless(["--seed", String(seed), "--keys", `Right wait:500 ${steps} Esc`], headless);

  const page = await openProgram(context.browser, `${context.served.url}?seed=${seed}`);
  await typeTokens(page, "Right");
  await inputTaken(page);
  await drop(page, malformed.map(([name, bytes]) => [name + ".pic", bytes]));
  await page.waitForFunction(() => /drawings stored/.test(document.getElementById("notice").textContent));
  await page.evaluate(() => { Plinkart.offered = []; });
  for (const [i, [name]] of malformed.entries()) {
    await typeTokens(page, `F4 "${name}" Enter`);
    await page.waitForFunction((file) => Plinkart.files.drawing().name === file, {}, `${name}.pic`);
    await page.click("#download");
    const [drawing] = await offered(page, 1);
    assert.equal(drawing.name, name + ".pic");
    assert.deepEqual(drawing.bytes, fs.readFileSync(path.join(headless, "drawing", `out${i}.pic`)), name);
  }
  assert.equal(await page.evaluate(() => Plinkart.running), true);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("Open and drop store every drawing under a name the program opens, refuse sizes it would not take, and ask before replacing", async () => {
  const page = await openProgram(context.browser, `${context.served.url}?seed=${seed}`);
  // The same name in another case is the same drawing: replaced only when the
  // person says so. Each drawing opened here stays a stored file: the person
  // keeps the drawing in progress on screen.
  const answers = [];
  page.on("dialog", (dialog) => {
    if (/in place of your drawing/.test(dialog.message())) return dialog.dismiss();
    answers.push(dialog.message());
    return answers.length === 1 ? dialog.dismiss() : dialog.accept();
  });
  await typeTokens(page, "Right");
  await inputTaken(page);
  const notice = () => page.$eval("#notice", (line) => line.textContent);
  const stored = () => page.evaluate(() => Plinkart.FS.readdir("/home/web_user/drawing"));

  const refused = [["notes.txt", "s 3 3\n"], ["big.pic", Buffer.alloc(1024 * 1024 + 1, 0x20)]];
  await drop(page, refused);
  const said = (await notices(page)).refusals.join();
  for (const [name] of refused) assert.ok(said.includes(name), `${name} is named in: ${said}`);
  for (const [name] of refused) assert.ok(!(await stored()).includes(name), name);

  // Each name as the program's prompt takes it: at most 8 letters or digits, unique in the folder.
  const renamed = [
    ["birthdaysong.pic", "birthday.pic", "F4, then birthday"],
    ["birthdaysong.pic", "birthd-2.pic", "F4, then birthd-2"],
    ["s\u00f3ng.pic", "sng.pic", "F4, then sng"],
    ["abc\u0000def.pic", "abc.pic", "F4, then abc"],  // the name ends at the NUL byte
    [".pic", "drawing.pic", "F4, then drawing"],
    ["my song.TEM", "mysong.tem", "Shift-F4, then mysong"],
  ];
  for (const [i, [from, to, key]] of renamed.entries()) {
    await drop(page, [[from, `s 3 3\n${i}\n`]]);
    await page.waitForFunction((to) => Plinkart.FS.readdir("/home/web_user/drawing").includes(to), {}, to);
    assert.equal(await page.evaluate((to) => new TextDecoder().decode(Plinkart.FS.readFile("/home/web_user/drawing/" + to)), to),
                 `s 3 3\n${i}\n`);
    assert.match(await notice(), new RegExp(`is stored as ${to.replace(".", "\\.")}: ${key} opens it$`), from);
  }

  // Open (the file picker) takes a file as dropping does.
  const file = path.join(fs.mkdtempSync("/tmp/plinkart-open-"), "mine.PIC");
  fs.writeFileSync(file, "s 3 3\n1 2 3\n");
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#open")]);
  await chooser.accept([file]);
  await page.waitForFunction(() => Plinkart.FS.readdir("/home/web_user/drawing").includes("mine.pic"));

  await drop(page, [["MINE.pic", "s 4 4\n"]]);
  // A "no" stores nothing, and its line, empty, takes the place of Open's.
  await page.waitForFunction(() => document.getElementById("notice").textContent === "");
  assert.equal(answers.length, 1);
  const read = () => page.evaluate(() => new TextDecoder().decode(Plinkart.FS.readFile("/home/web_user/drawing/mine.pic")));
  assert.equal(await read(), "s 3 3\n1 2 3\n");
  await drop(page, [["MINE.pic", "s 4 4\n"]]);
  await page.waitForFunction(() => new TextDecoder().decode(Plinkart.FS.readFile("/home/web_user/drawing/mine.pic")) === "s 4 4\n");
  assert.equal(answers.length, 2);
  assert.match(answers[0], /mine\.pic is already in the drawing folder/);
  assert.ok(!(await stored()).includes("MINE.pic"));
  fs.rmSync(path.dirname(file), { recursive: true });
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("200 drawings opened at once give one short line, and the picture keeps its place", async () => {
  const page = await openProgram(context.browser, `${context.served.url}?seed=${seed}`);
  await typeTokens(page, "Right");
  await inputTaken(page);
  const before = await page.$eval("#screen", (canvas) => canvas.getBoundingClientRect().height);
  const stageBefore = await page.$eval("#stage", (stage) => stage.getBoundingClientRect().height);
  const count = async () => (await page.evaluate(() => Plinkart.FS.readdir("/home/web_user/drawing"))).length;
  const stored = await count();
  await drop(page, Array.from({ length: 200 }, (_, i) => [`drawing number ${i}.pic`, `s 3 3\n${i}\n`]));
  // The notice is the last line said: a slow storage's own line may come before it.
  const said = "200 drawings stored; F4 lists them";
  await page.waitForFunction((said) => document.getElementById("notice").textContent === said, { timeout: 10000 }, said)
    .catch(() => {});
  assert.equal(await page.$eval("#notice", (line) => line.textContent), said);
  assert.equal(await count(), stored + 200);
  // The program places the picture in the stage: a stage of the same size leaves it where it was.
  assert.equal(await page.$eval("#stage", (stage) => stage.getBoundingClientRect().height), stageBefore);
  assert.equal(await page.$eval("#screen", (canvas) => canvas.getBoundingClientRect().height), before);
  assert.deepEqual(page.errors, []);
  await page.close();
});
