// Live MIDI out of the page in headless Chromium (build it first: bash
// scripts/web.sh --build; and cd tests/web && npm ci): the players of CHORDS
// play to the tests' Web MIDI output, which records each message's
// timestamp; each chord's first note-on is held against the moment the sound
// worklet played the chord's first sample, read from the worklet's reports in
// hindsight (tests/web/midi_fake.mjs, chordTimes). The page's own reckoning
// may look only at the reports before.
// Usage: node bench/web_midi.mjs [CHORDS]
import { chordTimes, installFakeMidi, median, noteOnErrors, recordWorklet } from "../tests/web/midi_fake.mjs";
import { launchBrowser, serveSite, sleep } from "../tests/web/support.mjs";

const chords = Number(process.argv[2] || 200);

const served = await serveSite();
const browser = await launchBrowser();
const page = await browser.newPage();
await page.setViewport({ width: 1000, height: 800 });
await page.evaluateOnNewDocument(installFakeMidi);
await page.goto(`${served.url}?seed=5`);
await page.waitForFunction(() => typeof Plinkart === "object" && Plinkart.running, { timeout: 30000 });
await page.keyboard.press("ArrowRight");
await page.waitForFunction(() => Plinkart.sound.state === "running" && !Plinkart.canvas.hidden, { timeout: 10000 });
await page.click("#midi");
await page.waitForSelector("#midi-box:not([hidden])");
await page.select("#midi-box .midi-out", "Test synth");
await page.waitForFunction(() => Plinkart.midi.output !== null);
await page.evaluate(recordWorklet);
await page.keyboard.press("F4");
await page.keyboard.type("CHORDS");
await page.keyboard.press("Enter");
await sleep(1000);
await page.keyboard.press("F6");
await page.waitForFunction((chords) => workletRecord.chordSamples.length > chords,
                           { timeout: chords * 2000, polling: 1000 }, chords);
await sleep(500);
const { sent, record } = await page.evaluate(() => ({ sent: testMidi.output.sent, record: workletRecord }));
await browser.close();
served.server.close();

// The first chord starts where the worklet had played all it had: the page
// learns when its audio thread takes it up only once it has.
const errors = noteOnErrors(sent, chordTimes(record).slice(0, chords));
const sizes = errors.map(Math.abs);
const early = errors.filter((error) => error < 0).length;
console.log(`${errors.length} chords: MIDI against the worklet's sample time: median ${median(sizes).toFixed(2)} ms, ` +
            `worst ${Math.max(...sizes).toFixed(2)} ms (the first ${errors[0].toFixed(2)}); ` +
            `${early} early, ${errors.length - early} late or on time; within 10 ms: ${sizes.filter((size) => size < 10).length}`);
