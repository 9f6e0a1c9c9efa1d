// The page's entry, the one module index.html names for its work: it starts
// the program, hands it the page's side (what the program calls in the page,
// by name: page_bridge.cpp and web_main.cpp), runs it, and shows the closing
// page when it ends. The program itself (plinkart.js, plinkart.wasm) runs in
// the page's thread and hands control back in every wait.
import { announce, answer, readout } from "./answers.js";
import { offer, offered, offerPicture } from "./downloads.js";
import { files } from "./files.js";
import { input } from "./input.js";
import { keybar } from "./keybar.js";
import { closeShareBox, fading, say, warn } from "./notices.js";
import * as program from "./program.js";
import { screen } from "./screen.js";
import { share } from "./share.js";
import { sound } from "./sound.js";
import { storage } from "./storage.js";

const kFirstStepsMs = 20000;
const kFirstSteps = "Paint a dot \u00b7 F5 and F6 play \u00b7 Share sends";

const stage = document.getElementById("stage");
const canvas = document.getElementById("screen");
const seed = new URLSearchParams(location.search).get("seed");
let exitCode;  // the last run's, once one has ended

// The picture the program opens first, named by its base name: a link's
// drawing, or the drawing the last visit left; "" for the title show.
function firstPicture() {
  // Esc and "Start again": the drawing the last run left.
  if (exitCode !== undefined) storage.keepWork(true);
  // A visit that does not open the drawing in progress (a link's, a seeded one) keeps it first.
  if (share.pending || !files.resumes()) {
    const said = [];
    files.keepWork(said);
    const name = share.place(said);
    if (said.length) warn(said.join("; ").replace(/^./, (c) => c.toUpperCase()) + ".", said.refused);
    return name;
  }
  return files.resume();
}

// The program has ended: its last text page, and what "Start again" does.
function closed(text) {
  answer.end();
  closeShareBox();
  document.getElementById("first-steps").hidden = true;  // steps in a program that has ended
  document.getElementById("closing-text").textContent = text;
  document.getElementById("restart-does").textContent = files.resumes()
    ? "Start again opens Plinkart once more, on your drawing as you left it."
    : "Start again opens Plinkart once more, from its title" +
      (storage.touched ? "; your drawing is kept in the drawing folder (F4 lists it)." : ".");
  stage.hidden = true;
  document.getElementById("closing").hidden = false;
  document.getElementById("restart").focus();
}

async function run() {
  document.getElementById("closing").hidden = true;
  stage.hidden = false;
  canvas.hidden = true;
  const calm = window.matchMedia("(prefers-reduced-motion: reduce)").matches;
  exitCode = await program.run(seed === null ? -1 : Number(seed), Boolean(share.pending), calm);
  if (document.getElementById("closing").hidden) closed("");
}

// What the program calls in the page.
const page = {
  nextKey: () => input.keys.shift(),
  pointer: () => input.pointer,
  nextClick: () => input.clicks.shift(),
  wait: (ms) => input.wait(ms),
  pageSize: () => screen.pageSize(),
  putRows: (...rows) => screen.put(...rows),
  hideScreen: () => screen.hide(),
  hideSystemPointer: () => screen.hideSystemPointer(),
  placePointer: (...pointer) => screen.placePointer(...pointer),
  toggleFullscreen: () => screen.toggleFullscreen(),
  downloadScreenshot: () => screen.download(),
  offerFile: (bytes, extension, type) => offer(new Blob([bytes], { type }), extension),
  offerPicture,
  soundQueued: () => sound.queuedSeconds(),
  playSound: (pcm) => sound.play(pcm),
  wakeSound: () => sound.wake(),
  restSound: () => sound.rest(),
  announce,
  showWords: (lines, choosing) => readout.words(lines, choosing),
  closed,
  firstPicture,
  // Live MIDI (midi.js) is loaded at the first click on MIDI; until then the
  // program finds no ports, as before the browser allows MIDI.
  midi: { ports: () => [], connect: (output, name) => name === "", send() {}, heardMs: () => -1,
          received: [], picks: [], outputGone: () => false },
};

// The first click on MIDI loads it, from the page's start on (as the other
// buttons, before the program runs); the module then answers its button itself.
document.getElementById("midi").addEventListener("click", async (event) => {
  event.currentTarget.blur();
  const { midi } = await import("./midi.js");
  page.midi = midi;
  midi.listen();
  midi.open();
}, { once: true });

async function open() {
  if (typeof WebAssembly !== "object") return say("This browser cannot run WebAssembly, which Plinkart needs.");
  await program.start(page);
  // The program starts at once; its sound is set up meanwhile (it runs
  // silent until then, as before the first key).
  say("");
  sound.setUp();
  // What the last visit kept, and a drawing in the address, are read first.
  await storage.open((said) => files.keepWork(said));
  // No drawing folder kept: the first visit, which gets the first steps.
  if (!program.fileSystem().analyzePath(files.folder()).exists)
    fading(document.getElementById("first-steps"), kFirstSteps, kFirstStepsMs);
  await share.readLink();
  for (const part of [input, answer, screen, files, share, keybar]) part.listen();
  document.getElementById("restart").addEventListener("click", run);
  // The clip's code (clip.js, its worker and muxer) loads only when a clip is asked for.
  document.getElementById("clip").addEventListener("click", () => import("./clip.js").then((clip) => clip.open()));
  run();
  storage.keepSite();
}

// For the page's tests and benchmarks alone: a look inside, which no module reads.
window.Plinkart = {
  stage, canvas, program, input, screen, sound, storage, files, share, answer, warn,
  get midi() { return page.midi; },
  get running() { return program.isRunning(); },
  get exitCode() { return exitCode; },
  get FS() { return program.fileSystem(); },
  get offered() { return offered.files; },
  set offered(list) { offered.files = list; },
};

open();
