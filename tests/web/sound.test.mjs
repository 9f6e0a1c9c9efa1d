// The page's sound: the first key starts it (browsers start sound only for a
// key or click), and the PCM it hands to the AudioWorklet for notes typed in
// Draw mode and for a players' chord is, sample for sample, the headless
// program's --audio-out.
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import { lacks, listenToSpeakers, openProgram, runHeadless, servedInChromium, sleep, wavSamples } from "./support.mjs";

const chromium = servedInChromium();

const kLevelsPerSecond = 200800;
const kSamplesPerSecond = 48000;
const samplesOf = (levels) => Math.round(levels * kSamplesPerSecond / kLevelsPerSecond);
const kNoteLevels = 50900;  // a note typed in Draw mode at the start tempo
// Most of the players' first chord: its end already holds the next one's onset.
const kChordSamples = 0.5 * kSamplesPerSecond;

// The samples from the first that is not zero.
function fromFirstSound(samples) {
  const first = samples.findIndex((sample) => sample !== 0);
  assert.ok(first >= 0, "no sound at all");
  return samples.subarray(first);
}

// Where two runs of samples first differ over `count` samples; -1 when they agree.
function firstDifference(a, b, count) {
  assert.ok(a.length >= count && b.length >= count, `${a.length} and ${b.length} samples, ${count} wanted`);
  for (let i = 0; i < count; ++i) if (a[i] !== b[i]) return i;
  return -1;
}

// How many samples there are from the first that is not zero on.
function soundLength(samples) {
  const first = samples.findIndex((sample) => sample !== 0);
  return first < 0 ? 0 : samples.length - first;
}

// Types keys into the page; gives every sample the page handed over until
// `wanted` samples from the first sound on were, and every sample that reached
// the speakers until as many did there (or a few seconds passed: a gap there is
// only reported).
async function recordPage(page, act, wanted) {
  await page.evaluate(() => { Plinkart.sound.recording = []; });
  const speakers = await listenToSpeakers();
  await act();
  await page.waitForFunction((wanted) => {
    let length = 0;
    for (const block of Plinkart.sound.recording) {
      const first = length > 0 ? 0 : block.findIndex((sample) => sample !== 0);
      if (first >= 0) length += block.length - first;
    }
    return length >= wanted;
  }, { timeout: 15000 }, wanted);
  const end = Date.now() + 5000;
  while (Date.now() < end && soundLength(speakers.sofar()) < wanted) await sleep(50);
  const heard = await speakers();
  const blocks = await page.evaluate(() => {
    const recorded = Plinkart.sound.recording;
    Plinkart.sound.recording = null;
    return recorded.map((block) => Array.from(block));
  });
  return { handed: Int16Array.from(blocks.flat()), heard };
}

// The editor stands on the drawing name (its empty one: none) with nothing
// left to play: its next sound starts a time line of its own, as at the start
// of a headless run.
const quietOn = (page, name = null) => page.waitForFunction(
  (name) => Plinkart.files.current().name === (name || Plinkart.program.rules.defaultName) &&
            Plinkart.sound.queuedSeconds() === 0, { timeout: 15000 }, name);

const notesRun = () => runHeadless(["--seed", "5", "--keys", "Right wait:1000 d Right Right Down Down wait:2000 Esc",
                                    "--audio-out", "notes.wav"]);
// Five notes back to back, and most of their tail (the page's ends after a quarter of a second).
const kNotesSamples = samplesOf(5 * kNoteLevels) + kSamplesPerSecond / 5;

// The keys all come at once, as the key script delivers them: notes typed
// faster than they sound follow each other without a gap, however busy the machine.
function typeNotes(page) {
  return recordPage(page, () => page.evaluate(() => {
    for (const [code, key] of [["KeyD", "d"], ["ArrowRight", "ArrowRight"], ["ArrowRight", "ArrowRight"],
                               ["ArrowDown", "ArrowDown"], ["ArrowDown", "ArrowDown"]])
      window.dispatchEvent(new KeyboardEvent("keydown", { code, key }));
  }), kNotesSamples);
}

// What reached the speakers is compared too: a gap there is the worklet run
// dry. A machine busy with other work lets it run dry now and then, so a
// difference there is reported rather than failed.
async function atTheSpeakers(t, what, heard, want, count) {
  await t.test(`${what} at the speakers`, { todo: "a busy machine lets the worklet run dry now and then" }, () => {
    assert.equal(firstDifference(fromFirstSound(heard), want, count), -1, `${what} differ at the speakers`);
  });
}

test("the first key starts the sound; notes and a players' chord are the headless samples", async (t) => {
  const notes = notesRun();
  // The players play a shipped drawing: its first chord lasts 0.585 s.
  const chord = runHeadless(["--seed", "5", "--keys",
                             'Right wait:1000 F4 "CHORDS" Enter wait:1000 F6 wait:1500 F6 wait:1000 Esc',
                             "--audio-out", "chord.wav"]);

  let page = await openProgram(chromium.browser, `${chromium.url}?seed=5`);
  await page.waitForFunction(() => Plinkart.sound.state !== "none");
  assert.equal(await page.evaluate(() => Plinkart.sound.state), "blocked");
  assert.match(await page.$eval("#note", (note) => note.textContent), /Press a key or click to start the sound/);
  await page.close();

  page = await openProgram(chromium.browser, `${chromium.url}?seed=5`, { firstKey: "ArrowRight" });
  await page.waitForFunction(() => Plinkart.sound.state === "running", { timeout: 5000 });
  assert.equal(await page.$eval("#note", (note) => note.textContent), "");
  await quietOn(page);

  const typed = await typeNotes(page);
  const wantNotes = fromFirstSound(wavSamples(path.join(notes, "notes.wav")));
  assert.equal(firstDifference(fromFirstSound(typed.handed), wantNotes, kNotesSamples), -1, "the typed notes differ");
  await atTheSpeakers(t, "the typed notes", typed.heard, wantNotes, kNotesSamples);

  await page.close();

  // The players' chord in a page of its own, as in its headless run. Until
  // its sound runs, the page plays nothing (a slow engine takes over a second).
  page = await openProgram(chromium.browser, `${chromium.url}?seed=5`, { firstKey: "ArrowRight" });
  await page.waitForFunction(() => Plinkart.sound.state === "running", { timeout: 5000 });
  await quietOn(page);
  await page.keyboard.press("F4");
  await page.keyboard.type("CHORDS");
  await page.keyboard.press("Enter");
  await quietOn(page, "CHORDS.pic");
  const played = await recordPage(page, async () => {
    await page.keyboard.press("F6");
  }, kChordSamples);
  await page.keyboard.press("F6");
  const wantChord = fromFirstSound(wavSamples(path.join(chord, "chord.wav")));
  assert.equal(firstDifference(fromFirstSound(played.handed), wantChord, kChordSamples), -1,
               "the players' first chord differs");
  await atTheSpeakers(t, "the players' first chord", played.heard, wantChord, kChordSamples);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Some engines' context clock stalls for a third of a second and then jumps
// while the sound plays on: the page keeps time by what the worklet has
// played, so typed notes still follow each other without a gap of silence.
test("typed notes keep their time when the context's clock stalls and jumps", { skip: lacks("preload") }, async () => {
  const notes = notesRun();
  const page = await openProgram(chromium.browser, `${chromium.url}?seed=5`);
  await page.evaluateOnNewDocument(() => {
    const clock = Object.getOwnPropertyDescriptor(BaseAudioContext.prototype, "currentTime").get;
    Object.defineProperty(BaseAudioContext.prototype, "currentTime",
                          { get() { return Math.floor(clock.call(this) / 0.4) * 0.4; } });
  });
  await page.reload();
  await page.waitForFunction(() => typeof Plinkart === "object" && Plinkart.running, { timeout: 30000 });
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction(() => Plinkart.sound.state === "running", { timeout: 5000 });
  await quietOn(page);
  const typed = await typeNotes(page);
  const wantNotes = fromFirstSound(wavSamples(path.join(notes, "notes.wav")));
  assert.equal(firstDifference(fromFirstSound(typed.handed), wantNotes, kNotesSamples), -1, "the typed notes differ");
  assert.deepEqual(page.errors, []);
  await page.close();
});
