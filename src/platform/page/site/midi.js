// Live MIDI in the page, through the browser's Web MIDI: the MIDI button asks
// for it (browsers ask the visitor, and only inside a click) and shows the
// outputs and inputs to pick from. The program decides every message and its
// time (web_midi_port.cpp); here the bytes go out and come in, and a port
// that comes or goes is noticed.

import { input } from "./input.js";
import { warn } from "./notices.js";
import { isRunning, releaseMidi } from "./program.js";
import { sound as speaker } from "./sound.js";

// How far back the worklet's reports are looked at: a few of them come while
// the page is idle, and the audio clock drifts from the page's by far less.
const kReportsMs = 120;
const kNoWebMidi = "This browser has no Web MIDI (Safari has none): the players cannot reach a synth from here.";
const kRefused = "The browser did not allow MIDI: allow it for this page, then click MIDI again.";

// The program's keys for what the box's buttons do.
const kBoxKeys = [["Channels", "One channel for all, or one per player (Ctrl-F12)", { name: "F12", ctrl: true }],
                  ["Mute", "The speaker silent while the MIDI plays, or not (Alt-F12)", { name: "F12", alt: true }]];

export const midi = {
  access: null,
  output: null,
  input: null,
  gone: false,    // the output went away, and the program has not yet let its notes go
  received: [],   // messages from the input (Uint8Array), until the program takes them
  picks: [],      // { output, name } the visitor picked, until the program takes them
  box: null,

  // What the program asks (web_midi_port.cpp).
  ports(outputs) {
    if (!this.access) return [];
    return [...(outputs ? this.access.outputs : this.access.inputs).values()]
      .filter((port) => port.state !== "disconnected").map((port) => port.name);
  },

  connect(output, name) {
    const port = this.ports(output).includes(name)
      ? [...(output ? this.access.outputs : this.access.inputs).values()].find((each) => each.name === name) : null;
    if (output) {
      this.output = port;
      this.gone = false;
    } else {
      if (this.input) {
        this.input.onmidimessage = null;
        this.input.close();
      }
      this.input = port;
      if (port) port.onmidimessage = (event) => {
        this.received.push(event.data);
        input.woken();
      };
    }
    this.show();
    return port !== null || name === "";
  },

  // A port gone may throw, and the browser may refuse a message; the program goes on.
  send(bytes, atMs) {
    try {
      if (this.output) this.output.send(bytes, atMs);
    } catch {}
  },

  // The sound worklet says how many samples it has played, after every
  // block: each report, taken with the clock, says when sample 0 was heard
  // (the clock less the samples' length). A report is late by however long
  // the page was busy when it came, so the earliest of the last few stands
  // for them all. A worklet that has played all it was handed starts on a
  // line of its own when it plays again.
  reports: [],  // [clock, when sample 0 was heard]
  dry: true,
  played(count) {
    const sound = speaker, now = performance.now();
    if (this.dry) this.reports = [];
    this.dry = count === sound.handed;
    this.reports.push([now, now - count * 1000 / sound.context.sampleRate]);
    while (this.reports[0][0] < now - kReportsMs) this.reports.shift();
  },

  // When the next sample handed to the worklet is heard; -1 while the page
  // has no sound (the program's clock stands in).
  heardMs() {
    const sound = speaker;
    if (sound.queuedSeconds() < 0 || this.reports.length === 0) return -1;
    const zero = Math.min(...this.reports.map((report) => report[1]));
    return Math.max(performance.now(), zero + sound.handed * 1000 / sound.context.sampleRate);
  },

  outputGone() {
    const gone = this.gone;
    this.gone = false;
    return gone;
  },

  // The MIDI button: asks for Web MIDI inside the click, then shows the box.
  async open() {
    speaker.allow();
    if (typeof navigator.requestMIDIAccess !== "function") return warn(kNoWebMidi);
    if (!this.access) {
      try {
        this.access = await navigator.requestMIDIAccess();
      } catch {
        return warn(kRefused);
      }
      this.access.onstatechange = (event) => this.changed(event.port);
    }
    this.box.hidden = !this.box.hidden;
    this.show();
  },

  // A device plugged in shows in the lists; the output in use taken away has
  // its notes let go by the program, and one line says so.
  changed(port) {
    if (this.output && port.id === this.output.id && port.state === "disconnected") {
      this.gone = true;
      warn(`The MIDI port ${port.name} went away; the music plays on.`);
      input.woken();
    }
    this.show();
  },

  // The lists as the browser has them, each showing the port in use.
  show() {
    if (!this.box || this.box.hidden) return;
    for (const output of [true, false]) {
      const list = this.box.querySelector(output ? ".midi-out" : ".midi-in");
      const used = output ? this.output : this.input;
      list.replaceChildren(...["", ...this.ports(output)].map((name) => new Option(name || "none", name)));
      list.value = used ? used.name : "";
    }
  },

  pick(output, name) {
    this.picks.push({ output, name });
    input.woken();
  },

  build() {
    const box = document.createElement("div");
    box.id = "midi-box";
    box.hidden = true;
    for (const [output, label] of [[true, "MIDI out"], [false, "MIDI in"]]) {
      const list = document.createElement("select");
      list.className = output ? "midi-out" : "midi-in";
      list.setAttribute("aria-label", label);
      // The keys go back to the program once a port is picked.
      list.addEventListener("change", () => {
        this.pick(output, list.value);
        list.blur();
      });
      const named = document.createElement("label");
      named.append(label + " ", list);
      box.append(named);
    }
    for (const [text, does, key] of kBoxKeys) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = text;
      button.title = does;
      button.addEventListener("click", () => {
        button.blur();
        if (!isRunning()) return;
        input.keys.push({ text: "", shift: false, ctrl: false, alt: false, ...key });
        if (key.alt) input.keys.push({ altUp: true });
        input.woken();
      });
      box.append(button);
    }
    const close = document.createElement("button");
    close.type = "button";
    close.textContent = "Close";
    close.addEventListener("click", () => { box.hidden = true; });
    box.append(close);
    document.getElementById("popups").append(box);
    this.box = box;
  },

  // Made at the first click on MIDI (main.js loads this module then).
  listen() {
    this.build();
    document.getElementById("midi").addEventListener("click", (event) => {
      this.open();
      event.currentTarget.blur();
    });
    // A page that goes leaves no note on.
    window.addEventListener("pagehide", () => {
      if (this.output && isRunning()) releaseMidi();
    });
  },
};

speaker.onPlayed = (count) => midi.played(count);
