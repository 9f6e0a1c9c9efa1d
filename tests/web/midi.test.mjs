// Live MIDI in the page: the MIDI button asks for Web MIDI and lists the
// ports; the players' chords reach the output picked as the headless
// program's --midi-out of the same keys and seed has them, timed from the
// sound worklet; no note is left on when the program ends or the output goes;
// a note played on the input paints as the note key does. The browsers here
// reach no MIDI device: the tests give the page a Web MIDI of their own.
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import { chordTimes, fileNotes, hanging, installFakeMidi, leaves, median, notesOf, noteOnErrors, recordWorklet } from "./midi_fake.mjs";
import { canvasMatches, lacks, notices, runHeadless, servedInBrowser } from "./support.mjs";

const browser = servedInBrowser();

// The program's page, with preload run before its scripts (none: as the browser has it).
async function openPage(preload) {
  const page = await browser.browser.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.setViewport({ width: 1000, height: 800 });
  if (preload) await page.evaluateOnNewDocument(preload);
  await page.goto(`${browser.url}?seed=5`);
  await page.waitForFunction(() => typeof Plinkart === "object" && Plinkart.running, { timeout: 30000 });
  return page;
}

// A page with the tests' Web MIDI, its sound started, and the box open.
async function openWithMidi() {
  const page = await openPage(installFakeMidi);
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction(() => Plinkart.sound.state === "running" && !Plinkart.canvas.hidden, { timeout: 10000 });
  await page.click("#midi");
  await page.waitForSelector("#midi-box:not([hidden])");
  return page;
}

// Picks a port in the box; resolves once the program uses it.
async function pick(page, list, name) {
  await page.select(`#midi-box .${list}`, name);
  await page.waitForFunction((list, name) => (list === "midi-out" ? Plinkart.midi.output : Plinkart.midi.input)?.name === name,
                             { timeout: 10000 }, list, name);
}

const sentNotes = (page) => page.evaluate(() => testMidi.output.sent.filter(([bytes]) => (bytes[0] & 0xf0) === 0x90).length);

// Where the machine is busy, the page's sound now and then stops for a while
// and goes on later than the headless program's: the notes follow the page's
// sound, and are held against it.
// Every key sent has been taken by the program.
const taken = (page) => page.waitForFunction(() => Plinkart.input.keys.length === 0);

// F4 loads CHORDS.pic; resolves once the editor shows it.
async function loadChords(page) {
  await page.keyboard.press("F4");
  await page.keyboard.type("CHORDS");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => Plinkart.files.current().name.toUpperCase() === "CHORDS.PIC", { timeout: 15000 });
}

test("the players' chords arrive as the headless --midi-out has them, timed from the worklet; none is left on at Esc",
     { skip: lacks("preload") }, async () => {
  const keys = 'Right wait:1000 F4 "CHORDS" Enter wait:1000 F6 wait:30000 Esc';
  const folder = runHeadless(["--seed", "5", "--keys", keys, "--midi-out", "run.mid"]);
  const page = await openWithMidi();
  await pick(page, "midi-out", "Test synth");
  await page.click("#midi-box button[title^='One channel']");  // each player on its own channel
  await page.evaluate(recordWorklet);
  await taken(page);
  await loadChords(page);
  await page.keyboard.press("F6");
  await page.waitForFunction(() => testMidi.output.sent.length >= 40, { timeout: 30000 });
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !Plinkart.running, { timeout: 10000 });
  const { sent, record } = await page.evaluate(() => ({ sent: testMidi.output.sent, record: workletRecord }));
  assert.deepEqual(hanging(sent), [], "notes left on after Esc");

  const got = notesOf(sent), want = fileNotes(path.join(folder, "run.mid"));
  assert.ok(got.length >= 15 && got.length < want.length, `${got.length} notes arrived, the file has ${want.length}`);
  assert.deepEqual(got.map(([, , channel, note]) => [channel, note]), want.slice(0, got.length).map(([, , c, n]) => [c, n]));
  // The last may be cut short by Esc.
  const lengths = got.slice(0, -2).map(([, length], i) => Math.abs(length - want[i][1]));
  const late = noteOnErrors(sent, chordTimes(record).slice(0, got.length - 2)).map(Math.abs);
  console.log(`# ${got.length} notes; length against the file's: median ${median(lengths).toFixed(2)} ms, worst ` +
              `${Math.max(...lengths).toFixed(2)}; start against the worklet's: median ${median(late).toFixed(2)} ms, ` +
              `worst ${Math.max(...late).toFixed(2)}`);
  assert.ok(median(lengths) < 2, "the notes' lengths are not the file's");
  // Firefox's clock counts in steps of a millisecond, or a third of one.
  assert.ok(median(late) < 5, "the notes do not start when the worklet plays them");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("an output taken away mid-song has its notes let go, one line says so, and it is found again when it comes back",
     { skip: lacks("preload") }, async () => {
  const page = await openWithMidi();
  await pick(page, "midi-out", "Test synth");
  await loadChords(page);
  await page.keyboard.press("F6");
  await page.waitForFunction(() => testMidi.output.sent.length >= 10, { timeout: 20000 });
  const [unplugged, played] = await page.evaluate(() => {
    testMidi.unplug();
    return [performance.now(), Plinkart.sound.played];
  });
  await page.waitForFunction(() => Plinkart.midi.output === null, { timeout: 5000 });
  assert.match((await notices(page)).notice, /The MIDI port Test synth went away; the music plays on/);
  const count = await sentNotes(page);
  // The music plays on for a second and a half of its sound: nothing more goes out.
  await page.waitForFunction((from) => Plinkart.sound.played >= from + 1.5 * Plinkart.sound.context.sampleRate,
                             { timeout: 20000 }, played);
  const sent = await page.evaluate(() => testMidi.output.sent);
  assert.deepEqual(hanging(sent), [], "notes left on when the output went");
  assert.equal(await sentNotes(page), count, "notes sent after the output went");
  assert.ok(sent.every((message) => leaves(message) < unplugged + 200), "a message leaves long after the output went");
  assert.ok(await page.evaluate(() => Plinkart.running), "the program stopped");

  await page.evaluate(() => testMidi.plug());
  const listed = await page.$$eval("#midi-box .midi-out option", (options) => options.map((option) => option.value));
  assert.deepEqual(listed, ["", "Test synth"]);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// A note typed in Draw mode goes out as MIDI while the speaker is muted; the
// page going away lets it go at once.
test("Mute silences the speaker and the MIDI plays on; a page that goes leaves no note on", { skip: lacks("preload") },
     async () => {
  const page = await openWithMidi();
  await pick(page, "midi-out", "Test synth");
  await page.click("#midi-box button[title^='The speaker silent']");
  await page.evaluate(() => { Plinkart.sound.recording = []; });
  await page.keyboard.press("d");
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction(() => testMidi.output.sent.length > 0, { timeout: 10000 });
  const { sent, loud } = await page.evaluate(() => {
    dispatchEvent(new PageTransitionEvent("pagehide"));
    return { sent: testMidi.output.sent, loud: Plinkart.sound.recording.some((block) => block.some((sample) => sample !== 0)) };
  });
  assert.equal(sent.filter(([bytes]) => bytes[0] === 0x90).length, 1, "the note did not go out");
  assert.equal(loud, false, "the muted speaker sounded");
  assert.deepEqual(hanging(sent), [], "the note was not let go when the page went");
  assert.deepEqual(page.errors, []);
  await page.close();
});

// 60 is pitch class 4 (C) of octave 3, as the note key 4 paints in octave 3.
// Messages that are no note-on go by without harm.
test("a note played on the input paints the cell the note key paints", { skip: lacks("preload") }, async () => {
  const folder = runHeadless(["--seed", "5", "--keys", 'Right Left o "3" Enter 4 wait:500 shot:one.png Esc']);
  const page = await openWithMidi();
  await pick(page, "midi-in", "Test keys");
  await page.keyboard.press("ArrowLeft");
  await page.evaluate(() => {
    for (const bytes of [[0xb0, 0x40, 0x7f], [0x3c, 0x60], [0xf0, 0x7e, 0xf7], [0x80, 0x3c, 0], [0x90, 0x3c],
                         [0x90, 0x3c, 0x60], [0x80, 0x3c, 0], [0xb0, 0x40, 0]])
      testMidi.play(bytes);
  });
  assert.equal(await canvasMatches(page, path.join(folder, "one.png")), 0, "the note did not paint what the note key paints");
  assert.deepEqual(page.errors, []);
  await page.close();
});

const kNoWebMidi = "This browser has no Web MIDI (Safari has none): the players cannot reach a synth from here.";
const kRefused = "The browser did not allow MIDI: allow it for this page, then click MIDI again.";

// WebKit has no Web MIDI of its own; elsewhere the tests take it away, or refuse it.
for (const [what, take, line] of [
  ["a browser without Web MIDI", () => { delete Navigator.prototype.requestMIDIAccess; }, kNoWebMidi],
  ["a refusal", () => { navigator.requestMIDIAccess = () => Promise.reject(new DOMException("no", "NotAllowedError")); },
   kRefused],
]) {
  const webkit = lacks("preload");
  test(`the MIDI button says so in one line for ${what}`, { skip: line === kRefused && lacks("preload") }, async () => {
    const page = await openPage(webkit ? null : take);
    await page.click("#midi");
    // Other notices of the page's start may come before it.
    await page.waitForFunction((line) => {
      const notice = document.getElementById("notice");
      return !notice.hidden && notice.textContent === line;
    }, { timeout: 5000 }, line).catch(() => {});
    assert.equal((await notices(page)).notice, line);
    assert.ok(await page.$eval("#midi-box", (box) => box.hidden));
    await page.close();
  });
}
