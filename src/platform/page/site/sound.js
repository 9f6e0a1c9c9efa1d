// The program's sound: the speaker's PCM as the program hands it over,
// played through an AudioWorklet (sound_worklet.js) from the first key or
// click on, resting the audio thread after a quiet while.
import { say, touchScreen } from "./notices.js";

const kSampleRate = 48000;
// A browser whose sound takes longer than this to resume keeps it running
// rather than let it rest after a quiet while.
const kQuickResumeMs = 50;
// A browser that keeps the sound off never says so: a resume unanswered this
// long is taken for that. Firefox takes about a second to resume, more when busy.
const kSoundRefusedMs = 3000;

export const sound = {
  state: "none",  // none, blocked (waits for a key or click), starting, running
  context: null,
  node: null,
  handed: 0,      // samples handed to the worklet since the start
  played: 0,      // of which the worklet has played, as it last said
  resting: false, // suspended after a quiet while, until the next sound
  restful: true,  // this browser resumes quickly enough to rest the sound
  asked: false,   // a key or click came
  recording: null,  // the tests set an array here: every block handed over, as Int16Array

  setUp() {
    if (typeof AudioContext !== "function" || typeof AudioWorkletNode !== "function") {
      say("This browser has no Web Audio: Plinkart plays silently.");
      return;
    }
    // Whether a browser would start sound without a key is its own policy:
    // the page always waits for the first key or click, as most browsers make it.
    this.state = "blocked";
    if (this.asked) this.allow();
    else say(touchScreen() ? "Tap to start the sound." : "Press a key or click to start the sound.");
  },

  // The sound is made at the first key or click, not at the start: making
  // an AudioContext waits on the browser's busiest thread (a long link holds
  // it for seconds), and the sound could not start before a key anyway.
  // The context is made before the first await, inside the key or click.
  opened: null,
  async open() {
    this.context = new AudioContext({ sampleRate: kSampleRate, latencyHint: "interactive" });
    await this.context.audioWorklet.addModule("sound_worklet.js");
    this.node = new AudioWorkletNode(this.context, "speaker-player", { numberOfInputs: 0, outputChannelCount: [1] });
    this.node.connect(this.context.destination);
    this.node.port.onmessage = (event) => {
      this.played = event.data;
      if (this.onPlayed) this.onPlayed(event.data);  // live MIDI's clock (midi.js)
    };
  },

  // Browsers start sound only for a key or click: the first one does.
  allow() {
    this.asked = true;  // a key or click before the sound was set up counts when it is
    if (this.state !== "blocked" || this.resuming) return;
    this.state = "starting";
    if (!this.opened) {
      this.opened = this.open();
      this.opened.catch(() => {
        this.state = "none";
        say("The browser's sound would not start: Plinkart plays silently.");
      });
    }
    Promise.all([this.opened, this.resume()]).then(() => {
      this.state = "running";
      say("");
    }, () => {});
    setTimeout(() => {
      if (this.state !== "starting") return;
      this.state = "blocked";
      say("The browser keeps the sound off: allow sound for this page, then press a key.");
    }, kSoundRefusedMs);
  },

  // One resume is asked at a time: a browser that never answers (no sound
  // device) is not asked again at every key, and the program runs silent
  // meanwhile. Some engines take most of a second to resume (Firefox):
  // there the sound never rests, as a note that late is worse than an
  // audio thread that keeps running.
  resuming: null,
  resume() {
    if (this.resuming) return this.resuming;
    const asked = performance.now();
    const settled = () => { this.resuming = null; };
    this.resuming = this.context ? this.context.resume() : Promise.reject(new Error("no sound"));
    this.resuming.then(() => {
      if (performance.now() - asked > kQuickResumeMs) this.restful = false;
    }).then(settled, settled);
    return this.resuming;
  },

  // The program is about to sound: a sound at rest wakes.
  wake() {
    if (this.state !== "running" || !this.resting) return;
    this.resting = false;
    this.resume();
  },

  // Nothing has sounded for a while: the audio thread may sleep.
  rest() {
    if (this.state !== "running" || this.resting || !this.restful || this.resuming) return;
    this.resting = true;
    this.context.suspend();
  },

  // What the worklet holds and has still to play, by what it says it
  // played: the context's clock stalls and jumps in some engines. Until
  // the sound runs, and while the browser holds it (an interruption, a
  // rest), the program keeps its time by the clock and never waits on it.
  queuedSeconds() {
    if (this.state !== "running" || this.resting) return -1;
    if (this.context.state !== "running" && !this.resuming) return -1;
    return (this.handed - this.played) / kSampleRate;
  },

  play(pcm) {
    if (this.recording) this.recording.push(Int16Array.from(pcm));
    const samples = new Float32Array(pcm.length);
    for (let i = 0; i < pcm.length; ++i) samples[i] = pcm[i] / 32768;
    this.handed += pcm.length;
    this.node.port.postMessage(samples, [samples.buffer]);
  },
};
