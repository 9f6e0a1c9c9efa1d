"use strict";
// The page around the program: it queues keys and the pointer for the program
// to take, puts the rows the program hands over on the canvas, plays its PCM
// through an AudioWorklet, and shows the closing page. The program itself
// (plinkart.js, plinkart.wasm) runs in the page's thread and hands control
// back here in every wait.

const kSampleRate = 48000;
// A browser whose sound takes longer than this to resume keeps it running
// rather than let it rest after a quiet while.
const kQuickResumeMs = 50;

// Keys by their place on a US keyboard (event.code), named as the PC key table names them.
const kKeyNames = {
  Escape: "Esc", Enter: "Enter", NumpadEnter: "Keypad-Enter", Backspace: "Backspace", Tab: "Tab", Space: "Space",
  ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right", Home: "Home", End: "End",
  PageUp: "PgUp", PageDown: "PgDn", Insert: "Ins", Delete: "Del", NumpadDecimal: "Keypad-.",
  Minus: "-", Equal: "=", BracketLeft: "[", BracketRight: "]", Backslash: "\\", Semicolon: ";", Quote: "'",
  Comma: ",", Period: ".", Slash: "/", Backquote: "`",
};
for (let n = 1; n <= 12; ++n) kKeyNames["F" + n] = "F" + n;
for (let n = 0; n <= 9; ++n) {
  kKeyNames["Digit" + n] = String(n);
  kKeyNames["Numpad" + n] = "Keypad-" + n;
}
for (let c = 65; c <= 90; ++c) kKeyNames["Key" + String.fromCharCode(c)] = String.fromCharCode(c);

const Plinkart = {
  stage: document.getElementById("stage"),
  canvas: document.getElementById("screen"),
  note: document.getElementById("note"),

  say(text) { Plinkart.note.textContent = text; },
  // One line about the page's own work (storage, links, files), kept apart from the sound's.
  warn(text) {
    const notice = document.getElementById("notice");
    notice.textContent = text;
    notice.hidden = text === "";
    Plinkart.layout();
  },
  // The picture's stage and the closing page take what the bars below them leave.
  layout() {
    const bottom = document.getElementById("dock").offsetHeight + "px";
    Plinkart.stage.style.bottom = bottom;
    document.getElementById("closing").style.bottom = bottom;
    Plinkart.input.woken();
  },
  params: new URLSearchParams(location.search),
  downloads: {},  // how many files of each extension were offered

  input: {
    keys: [],
    pointer: { x: 0, y: 0, over: false, held: [0, 0, 0] },
    clicks: [],  // { button, x, y } of every press, in order, until the program takes it
    wake: null,
    // Resolves after ms milliseconds with 0, or at the next input with 1.
    wait(ms) {
      return new Promise((resolve) => {
        const timer = setTimeout(() => { Plinkart.input.wake = null; resolve(0); }, ms);
        Plinkart.input.wake = () => { clearTimeout(timer); Plinkart.input.wake = null; resolve(1); };
      });
    },
    woken() { if (Plinkart.input.wake) Plinkart.input.wake(); },
  },

  screen: {
    context: null,
    pageSize() {
      const ratio = window.devicePixelRatio || 1;
      return [Math.round(Plinkart.stage.clientWidth * ratio), Math.round(Plinkart.stage.clientHeight * ratio)];
    },
    put(pixels, width, height, first, end, area) {
      const canvas = Plinkart.canvas;
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      if (!this.context) this.context = canvas.getContext("2d");
      this.context.putImageData(new ImageData(pixels, width, end - first), 0, first);
      const ratio = window.devicePixelRatio || 1;
      const style = canvas.style;
      style.left = area[0] / ratio + "px";
      style.top = area[1] / ratio + "px";
      style.width = area[2] / ratio + "px";
      style.height = area[3] / ratio + "px";
      canvas.hidden = false;
    },
    hide() { Plinkart.canvas.hidden = true; },
    // Over the black around the picture the pointer always shows.
    showPointer(shown) { Plinkart.canvas.classList.toggle("no-pointer", !shown); },
    // In fullscreen the keyboard is locked to the page where the browser can
    // (Esc then reaches the program; holding it leaves fullscreen).
    toggleFullscreen() {
      if (document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
        return;
      }
      document.documentElement.requestFullscreen()
        .then(() => navigator.keyboard && navigator.keyboard.lock())
        .catch(() => {});
    },
    download() {
      Plinkart.canvas.toBlob((blob) => Plinkart.offer(blob, "png"), "image/png");
    },
  },

  sound: {
    state: "none",  // none, blocked (waits for a key or click), starting, running
    context: null,
    node: null,
    handed: 0,      // samples handed to the worklet since the start
    played: 0,      // of which the worklet has played, as it last said
    resting: false, // suspended after a quiet while, until the next sound
    restful: true,  // this browser resumes quickly enough to rest the sound
    asked: false,   // a key or click came
    recording: null,  // the tests set an array here: every block handed over, as Int16Array

    async setUp() {
      if (typeof AudioContext !== "function" || typeof AudioWorkletNode !== "function") {
        Plinkart.say("This browser has no Web Audio: Plinkart plays silently.");
        return;
      }
      try {
        this.context = new AudioContext({ sampleRate: kSampleRate, latencyHint: "interactive" });
        await this.context.audioWorklet.addModule("sound_worklet.js");
        this.node = new AudioWorkletNode(this.context, "speaker-player",
                                         { numberOfInputs: 0, outputChannelCount: [1] });
        this.node.connect(this.context.destination);
        this.node.port.onmessage = (event) => { this.played = event.data; };
      } catch (error) {
        Plinkart.say("Web Audio would not start (" + error.message + "): Plinkart plays silently.");
        return;
      }
      // Whether a browser would start sound without a key is its own policy,
      // and its context reports that only later: the page always waits for
      // the first key or click, as most browsers make it.
      this.context.suspend();
      this.state = "blocked";
      if (this.asked) this.allow();
      else Plinkart.say("Press a key or click to start the sound.");
    },

    // Browsers start sound only for a key or click: the first one does.
    allow() {
      this.asked = true;  // a key or click before the sound was set up counts when it is
      if (this.state !== "blocked" || this.resuming) return;
      this.state = "starting";
      this.resume().then(() => {
        this.state = "running";
        Plinkart.say("");
      }, () => {});
      setTimeout(() => {
        if (this.state !== "starting") return;
        this.state = "blocked";
        Plinkart.say("The browser keeps the sound off: allow sound for this page (address bar), then press a key.");
      }, 1000);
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
      this.resuming = this.context.resume();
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
  },

  // Hands a made file to the user as name, or plinkart-NNN.<extension>.
  offered: null,  // the tests set an array here: every file handed over, { name, blob }
  offer(blob, extension, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    if (name) {
      link.download = name;
    } else {
      const number = (Plinkart.downloads[extension] || 0) + 1;
      Plinkart.downloads[extension] = number;
      link.download = "plinkart-" + String(number).padStart(3, "0") + "." + extension;
    }
    if (Plinkart.offered) Plinkart.offered.push({ name: link.download, blob });
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  },

  downloadFile(path, type) {
    const bytes = Module.FS.readFile(path);
    Module.FS.unlink(path);
    Plinkart.offer(new Blob([bytes], { type: type }), path.split(".").pop());
  },

  closed(text) {
    document.getElementById("closing-text").textContent = text;
    Plinkart.stage.hidden = true;
    document.getElementById("closing").hidden = false;
    document.getElementById("restart").focus();
  },

  async run() {
    document.getElementById("closing").hidden = true;
    Plinkart.stage.hidden = false;
    Plinkart.canvas.hidden = true;
    Plinkart.running = true;
    const seed = Plinkart.params.get("seed");
    const linked = Plinkart.share.pending ? 1 : 0;
    const code = await Module.ccall("plinkart_run", "number", ["number", "number"],
                                    [seed === null ? -1 : Number(seed), linked], { async: true });
    Plinkart.running = false;
    Plinkart.exitCode = code;
    if (document.getElementById("closing").hidden) Plinkart.closed("");
  },

  keyDown(event) {
    // The page's own fields (the share link) keep their keys.
    if (event.target instanceof HTMLInputElement) return;
    Plinkart.sound.allow();
    if (!Plinkart.running) return;
    const name = kKeyNames[event.code] || "";
    const typed = [...event.key].length === 1 && !event.ctrlKey && !event.altKey && !event.metaKey;
    const text = typed ? event.key : "";
    if (name === "" && text === "") return;
    // Keys the browser would take for itself (F1 help, F5 reload, Ctrl-F find, ...) stay with the program.
    event.preventDefault();
    Plinkart.input.keys.push({ name, text, shift: event.shiftKey, ctrl: event.ctrlKey, alt: event.altKey });
    Plinkart.input.woken();
  },

  keyUp(event) {
    if (!Plinkart.running || event.key !== "Alt") return;
    event.preventDefault();
    Plinkart.input.keys.push({ altUp: true });
    Plinkart.input.woken();
  },

  pointerAt(event) {
    const box = Plinkart.stage.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const pointer = Plinkart.input.pointer;
    pointer.x = Math.floor((event.clientX - box.left) * ratio);
    pointer.y = Math.floor((event.clientY - box.top) * ratio);
    pointer.over = event.clientX >= box.left && event.clientX < box.right &&
                   event.clientY >= box.top && event.clientY < box.bottom;
    return pointer;
  },

  listen() {
    window.addEventListener("keydown", Plinkart.keyDown);
    window.addEventListener("keyup", Plinkart.keyUp);
    window.addEventListener("mousemove", (event) => { Plinkart.pointerAt(event); Plinkart.input.woken(); });
    Plinkart.stage.addEventListener("mousedown", (event) => {
      Plinkart.sound.allow();
      const pointer = Plinkart.pointerAt(event);
      if (event.button > 2) return;
      pointer.held[event.button] = 1;  // left, middle, right
      Plinkart.input.clicks.push({ button: event.button, x: pointer.x, y: pointer.y });
      event.preventDefault();
      Plinkart.input.woken();
    });
    window.addEventListener("mouseup", (event) => {
      if (event.button <= 2) Plinkart.input.pointer.held[event.button] = 0;
      Plinkart.input.woken();
    });
    Plinkart.stage.addEventListener("contextmenu", (event) => event.preventDefault());
    window.addEventListener("resize", () => Plinkart.input.woken());
    document.getElementById("fullscreen").addEventListener("click", (event) => {
      Plinkart.screen.toggleFullscreen();
      event.currentTarget.blur();
    });
    document.getElementById("restart").addEventListener("click", () => Plinkart.run());
  },
};

var Module = {
  noInitialRun: true,
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  setStatus: (text) => { if (text) Plinkart.say(text); },
  // The program starts at once; its sound is set up meanwhile (it runs
  // silent until then, as before the first key).
  onRuntimeInitialized: async () => {
    Plinkart.say("");
    Plinkart.sound.setUp();
    // What the last visit kept, and a drawing in the address, are read first.
    await Plinkart.storage.open();
    await Plinkart.share.readLink();
    Plinkart.listen();
    for (const part of [Plinkart.files, Plinkart.share, Plinkart.keybar]) part.listen();
    Plinkart.run();
  },
};

// The site keeps itself for offline use where the browser allows it.
if ("serviceWorker" in navigator) navigator.serviceWorker.register("service_worker.js").catch(() => {});

if (typeof WebAssembly !== "object") {
  Plinkart.say("This browser cannot run WebAssembly, which Plinkart needs.");
} else {
  const script = document.createElement("script");
  script.src = "plinkart.js";
  document.body.appendChild(script);
}
