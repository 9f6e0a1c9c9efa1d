"use strict";
// The page around the program: it queues keys and the pointer for the program
// to take, puts the rows the program hands over on the canvas, plays its PCM
// through an AudioWorklet, and shows the closing page. The program itself
// (plinkart.js, plinkart.wasm) runs in the page's thread and hands control
// back here in every wait.

// A share link's address is up to 2 MB long, and the browser handles the whole
// of it again at each change of the page's state while it is there (and a
// reload would open the link again): the page takes the fragment out of the
// address once, before anything else reads it, and keeps it here for share.js.
let addressFragment = (() => {
  const address = location.href;
  const at = address.indexOf("#");
  if (at < 0) return "";
  history.replaceState(null, "", address.slice(0, at));
  return address.slice(at + 1);
})();

const kSampleRate = 48000;
// A browser whose sound takes longer than this to resume keeps it running
// rather than let it rest after a quiet while.
const kQuickResumeMs = 50;
// A browser that keeps the sound off never says so: a resume unanswered this
// long is taken for that. Firefox takes about a second to resume, more when busy.
const kSoundRefusedMs = 3000;
// A notice about the page's own work stays this long, then fades.
const kNoticeMs = 6000;
const kFirstStepsMs = 20000;
const kFirstSteps = "Paint a dot \u00b7 F5 and F6 play \u00b7 Share sends";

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

  // The whole line stays in its title where a desktop's bar cuts it short.
  say(text) {
    Plinkart.note.textContent = text;
    Plinkart.note.title = text;
  },
  // One line about the page's own work (storage, links, files), kept apart
  // from the sound's, over the top of the picture until it fades. A refusal
  // (lasting) stands among the others until the person closes it: no later
  // line takes its place.
  warn(text, lasting = false) {
    if (!lasting) return Plinkart.fading(document.getElementById("notice"), text, kNoticeMs);
    const line = document.createElement("div");
    const said = document.createElement("span");
    said.textContent = text;
    const close = document.createElement("button");
    close.type = "button";
    close.textContent = "OK";
    close.addEventListener("click", () => line.remove());
    line.append(said, close);
    document.getElementById("refusals").append(line);
  },
  // The program's text, code point by code point (a long text in parts: a call takes only so many arguments).
  textOf(points) {
    let text = "";
    for (let i = 0; i < points.length; i += 4096) text += String.fromCodePoint(...points.subarray(i, i + 4096));
    return text;
  },
  // Puts a line over the top of the picture, which fades after shownMs.
  fading(element, text, shownMs) {
    clearTimeout(element.fadeTimer);
    element.textContent = text;
    element.hidden = text === "";
    element.classList.remove("fading");
    element.fadeTimer = setTimeout(() => {
      element.classList.add("fading");
      element.fadeTimer = setTimeout(() => { element.hidden = true; }, 1000);
    }, shownMs);
  },
  // The style sheet places everything; the program learns of a new size when it next looks.
  layout() { Plinkart.input.woken(); },

  // What the program says (the status line, its questions) goes to a polite
  // live region; while it waits for a typed answer on a touch screen, a field
  // brings up the phone's own keyboard and hands its keys to the program.
  announce(text, asking) {
    if (!asking && text !== "") Plinkart.readout.status(text);
    const names = Plinkart.readout.names;
    Plinkart.readout.speak(asking && names.length ? `${text.trim()}: ${names.join(", ")}` : text);
    if (asking) Plinkart.answer.ask(text);
    else Plinkart.answer.end();
  },

  // Where the picture is drawn smaller than its own pixels (a phone), the
  // program's words are shown in type a person can read: the status line, the
  // question and its answer, a help page, a chooser's names as rows to tap.
  // Elsewhere the same words stand for a screen reader only.
  readout: {
    element: document.getElementById("readout"),
    names: [],  // the chooser's names while it asks

    speak(text) {
      const spoken = document.getElementById("spoken");
      if (text !== "" && spoken.textContent !== text) spoken.textContent = text;
    },
    status(text) { document.getElementById("status-text").textContent = text; },

    // A help page (lines), or the chooser's names (choosing); [] when it closes.
    words(lines, choosing) {
      const list = document.getElementById("choices");
      const page = document.getElementById("words");
      if (choosing) {
        this.names = lines;
        list.replaceChildren(...lines.map((name) => {
          const keys = Plinkart.askText("plinkart_listed_answer", name);
          const row = document.createElement("button");
          row.type = "button";
          row.textContent = name;
          row.disabled = keys === "";  // too long to type: the program cannot be given it
          row.addEventListener("click", () => {
            Plinkart.answer.typeOver();
            Plinkart.typeKeys(keys);
          });
          return row;
        }));
        list.hidden = lines.length === 0;
      } else {
        page.textContent = this.reflowed(lines);
        page.hidden = lines.length === 0;
        if (lines.length) this.speak(lines.map((line) => line.trim()).filter(Boolean).join(" "));
      }
    },

    // A page's text as its paragraphs: the program breaks them to fit its own
    // width, a phone's is narrower. Indented lines (tables, lists) and
    // headings stand as they are.
    reflowed(lines) {
      const plain = (line) => /^[^\s]/.test(line) && line !== line.toUpperCase() && !/ {3}/.test(line);
      return lines.map((line, i) => (i > 0 && plain(line) && plain(lines[i - 1]) ? " " : "\n") + line).join("").slice(1);
    },

    // Shown in readable type while the picture's pixels are smaller than the page's own.
    fit() {
      const small = !Plinkart.canvas.hidden && parseFloat(Plinkart.canvas.style.width) < Plinkart.canvas.width;
      if (small === this.element.classList.contains("shown")) return;
      this.element.classList.toggle("shown", small);
      Plinkart.layout();
    },
  },

  answer: {
    form: document.getElementById("ask"),
    field: document.getElementById("answer"),
    sent: "",        // what the field held when its keys last went to the program
    endTimer: null,

    ask(question) {
      clearTimeout(this.endTimer);
      document.getElementById("question").textContent = question.trim();
      this.field.value = this.sent = "";
      // A keyboard at hand types into the program as ever, unless the picture is too small to read the answer in.
      if (Plinkart.keybar.element.hidden && !Plinkart.readout.element.classList.contains("shown")) return;
      this.form.hidden = false;
      this.field.focus({ preventScroll: true });
    },

    // A question that follows at once keeps the field, and the phone's keyboard up.
    end() {
      clearTimeout(this.endTimer);
      this.endTimer = setTimeout(() => {
        if (this.form.contains(document.activeElement)) document.activeElement.blur();
        this.form.hidden = true;
      }, 0);
    },

    // The field's text changed: the program gets the keys that make the same
    // change (a phone's keyboard may replace a whole word at once).
    typed(now = this.field.value) {
      let same = 0;
      while (same < now.length && same < this.sent.length && now[same] === this.sent[same]) ++same;
      for (let i = same; i < this.sent.length; ++i) Plinkart.input.keys.push({ name: "Backspace", text: "" });
      for (const character of now.slice(same)) Plinkart.input.keys.push({ name: "", text: character });
      this.sent = now;
      Plinkart.input.woken();
    },
    // What the field typed is taken back: a name picked from the list is the whole answer.
    typeOver() {
      this.typed("");
      this.field.value = "";
    },

    listen() {
      this.field.addEventListener("input", () => this.typed());
      this.form.addEventListener("submit", (event) => event.preventDefault());
      // Keys that type nothing (Enter, Esc, F-keys, arrows) go to the program as from the page.
      this.field.addEventListener("keydown", (event) => {
        if ([...event.key].length === 1 || ["Backspace", "Unidentified", "Process", "Tab"].includes(event.key)) return;
        Plinkart.keyDown(event, true);
      });
    },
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
    // The stage's whole device pixels (its CSS size may end inside one).
    pageSize() {
      const ratio = window.devicePixelRatio || 1;
      const box = Plinkart.stage.getBoundingClientRect();
      return [Math.floor(box.width * ratio + 0.01), Math.floor(box.height * ratio + 0.01)];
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
      Plinkart.readout.fit();
    },
    hide() {
      Plinkart.canvas.hidden = true;
      document.getElementById("pointer").hidden = true;
      Plinkart.readout.fit();
    },
    // The driver's pointer, placed and scaled with the picture (pixels null: hidden).
    placePointer(pixels, width, height, x, y, pictureWidth, pictureHeight) {
      const pointer = document.getElementById("pointer");
      pointer.hidden = !pixels || width <= 0 || height <= 0;
      if (pointer.hidden) return;
      if (pointer.width !== width || pointer.height !== height) {
        pointer.width = width;
        pointer.height = height;
      }
      pointer.getContext("2d").putImageData(new ImageData(pixels.slice(), width, height), 0, 0);
      const picture = Plinkart.canvas.style;
      const across = parseFloat(picture.width) / pictureWidth, down = parseFloat(picture.height) / pictureHeight;
      pointer.style.left = parseFloat(picture.left) + x * across + "px";
      pointer.style.top = parseFloat(picture.top) + y * down + "px";
      pointer.style.width = width * across + "px";
      pointer.style.height = height * down + "px";
    },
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

    setUp() {
      if (typeof AudioContext !== "function" || typeof AudioWorkletNode !== "function") {
        Plinkart.say("This browser has no Web Audio: Plinkart plays silently.");
        return;
      }
      // Whether a browser would start sound without a key is its own policy:
      // the page always waits for the first key or click, as most browsers make it.
      this.state = "blocked";
      if (this.asked) this.allow();
      else Plinkart.say(Plinkart.touch() ? "Tap to start the sound." : "Press a key or click to start the sound.");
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
      this.node.port.onmessage = (event) => { this.played = event.data; };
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
          Plinkart.say("The browser's sound would not start: Plinkart plays silently.");
        });
      }
      Promise.all([this.opened, this.resume()]).then(() => {
        this.state = "running";
        Plinkart.say("");
      }, () => {});
      setTimeout(() => {
        if (this.state !== "starting") return;
        this.state = "blocked";
        Plinkart.say("The browser keeps the sound off: allow sound for this page, then press a key.");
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
      link.download = Plinkart.askText("plinkart_numbered_name", extension, number);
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

  // A screen whose only pointer is a finger.
  touch: () => window.matchMedia("(hover: none) and (pointer: coarse)").matches,

  closed(text) {
    Plinkart.answer.end();
    Plinkart.share.closeBox();
    document.getElementById("first-steps").hidden = true;  // steps in a program that has ended
    document.getElementById("closing-text").textContent = text;
    document.getElementById("restart-does").textContent = Plinkart.files.resumes()
      ? "Start again opens Plinkart once more, on your drawing as you left it."
      : "Start again opens Plinkart once more, from its title" +
        (Plinkart.storage.touched ? "; your drawing is kept in the drawing folder (F4 lists it)." : ".");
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
    const calm = window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
    const code = await Module.ccall("plinkart_run", "number", ["number", "number", "number"],
                                    [seed === null ? -1 : Number(seed), linked, calm], { async: true });
    Plinkart.running = false;
    Plinkart.exitCode = code;
    if (document.getElementById("closing").hidden) Plinkart.closed("");
  },

  // fromField: a key of the answer field that types nothing, which the program takes.
  keyDown(event, fromField = false) {
    // Esc closes the share box first, and does nothing else.
    if (event.key === "Escape" && Plinkart.share.closeBox()) {
      event.preventDefault();
      return;
    }
    // The page's own fields (the share link) keep their keys.
    if (event.target instanceof HTMLInputElement && !fromField) return;
    // Tab moves among the page's buttons; a focused button takes Enter and Space.
    if (event.key === "Tab" || (event.target instanceof HTMLButtonElement && [" ", "Enter"].includes(event.key))) return;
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

  // A click on a name the program lists (F4, Enter) answers its question with that name.
  pickListed(event) {
    const box = Plinkart.canvas.getBoundingClientRect();
    if (Plinkart.canvas.hidden || box.width === 0) return false;
    const x = Math.floor((event.clientX - box.left) * Plinkart.canvas.width / box.width);
    const y = Math.floor((event.clientY - box.top) * Plinkart.canvas.height / box.height);
    const keys = UTF8ToString(Module._plinkart_listed_answer_at(x, y));
    if (keys === "") return false;
    event.preventDefault();
    Plinkart.typeKeys(keys);
    return true;
  },

  // The keys that type text ("\r": Enter), as from the keyboard.
  typeKeys(text) {
    for (const character of text)
      Plinkart.input.keys.push(character === "\r" ? { name: "Enter", text: "" } : { name: "", text: character });
    Plinkart.input.woken();
  },

  listen() {
    window.addEventListener("keydown", Plinkart.keyDown);
    window.addEventListener("keyup", Plinkart.keyUp);
    window.addEventListener("mousemove", (event) => { Plinkart.pointerAt(event); Plinkart.input.woken(); });
    Plinkart.stage.addEventListener("mousedown", (event) => {
      Plinkart.sound.allow();
      if (Plinkart.pickListed(event)) return;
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
    new ResizeObserver(Plinkart.layout).observe(Plinkart.stage);
    Plinkart.answer.listen();
    document.getElementById("fullscreen").addEventListener("click", (event) => {
      Plinkart.screen.toggleFullscreen();
      event.currentTarget.blur();
    });
    document.getElementById("restart").addEventListener("click", () => Plinkart.run());
    // The clip's code (clip.js, its worker and muxer) loads only when a clip is asked for.
    document.getElementById("clip").addEventListener("click", () => import("./clip.js").then((clip) => clip.open()));
  },
};

var Module = {
  noInitialRun: true,
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  // The runtime's own status lines are for developers: the note counts what came instead.
  setStatus: () => {},
  // The program compiles while it downloads (program_fetch.js asked for it).
  instantiateWasm(imports, receive) {
    programFetch.then((response) => {
      if (!response.ok) throw new Error(response.statusText);
      let received = 0;
      const counted = new Response(response.body.pipeThrough(new TransformStream({
        transform(chunk, stream) {
          received += chunk.byteLength;
          Plinkart.say(`Loading\u2026 ${Math.round(received / 1024)} KB`);
          stream.enqueue(chunk);
        },
      })), { headers: { "Content-Type": "application/wasm" } });
      return WebAssembly.instantiateStreaming ? WebAssembly.instantiateStreaming(counted, imports)
        : counted.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
    }).then((result) => {
      Plinkart.say("Starting Plinkart\u2026");
      receive(result.instance, result.module);
    }).catch(() => Plinkart.say("Plinkart could not be loaded: check the connection, then reload the page."));
    return {};
  },
  // The program starts at once; its sound is set up meanwhile (it runs
  // silent until then, as before the first key).
  onRuntimeInitialized: async () => {
    Plinkart.say("");
    Plinkart.sound.setUp();
    // The program can be ready before the page's last scripts have run.
    if (document.readyState === "loading") await new Promise((resolve) => document.addEventListener("DOMContentLoaded", resolve));
    // What the last visit kept, and a drawing in the address, are read first.
    await Plinkart.storage.open();
    // No drawing folder kept: the first visit, which gets the first steps.
    if (!FS.analyzePath(Plinkart.storage.home + "/drawing").exists)
      Plinkart.fading(document.getElementById("first-steps"), kFirstSteps, kFirstStepsMs);
    await Plinkart.share.readLink();
    Plinkart.listen();
    for (const part of [Plinkart.files, Plinkart.share, Plinkart.keybar]) part.listen();
    Plinkart.run();
    Plinkart.storage.keepSite();
  },
};


if (typeof WebAssembly !== "object") Plinkart.say("This browser cannot run WebAssembly, which Plinkart needs.");
