"use strict";
// Drawings to and from the user's computer: "Download" gives the current
// drawing's file as a save writes it; "Open" and dropping .pic or .tem files
// put them in the drawing folder, under names the program can open, for F4
// and Shift-F4 to read like any other. The rules (names, sizes, numbering)
// and the writing itself are the program's own, asked through its exports.

const kDrawingEndings = [".pic", ".tem"];

// Asks the program between its steps; texts are passed as C strings. Not
// ccall: while the program waits, that would answer only when it ends.
Plinkart.ask = (name, ...args) => {
  const texts = [];
  const passed = args.map((arg) => (typeof arg === "string" ? texts[texts.push(allocateUTF8(arg)) - 1] : arg));
  const answer = Module["_" + name](...passed);
  texts.forEach((text) => _free(text));
  return answer;
};
Plinkart.askText = (name, ...args) => UTF8ToString(Plinkart.ask(name, ...args));

Plinkart.files = {
  folder: () => Plinkart.storage.home + "/drawing",

  // The drawing as it stands and the name it was last saved or loaded under.
  current: () => ({ name: Plinkart.askText("plinkart_drawing_name"), text: Plinkart.askText("plinkart_drawing_text") }),

  // The current drawing's file, under a name a download can have.
  drawing() {
    let { name, text } = Plinkart.files.current();
    if (!Plinkart.ask("plinkart_plain_name", name) || name.startsWith("?")) name = "plinka";
    if (!name.includes(".")) name += ".pic";
    return { name, bytes: new TextEncoder().encode(text) };
  },

  download() {
    const { name, bytes } = Plinkart.files.drawing();
    Plinkart.offer(new Blob([bytes], { type: "application/octet-stream" }), name.split(".").pop(), name);
  },

  storedName: (name) => Plinkart.askText("plinkart_stored_name", name),

  // The stored file's bytes, or null.
  read(name) {
    try {
      return FS.readFile(Plinkart.files.folder() + "/" + name);
    } catch (error) {
      return null;
    }
  },

  same: (a, b) => a && b && a.length === b.length && a.every((byte, i) => byte === b[i]),

  // The name of a stored drawing with one of endings that holds bytes, or undefined.
  holding(bytes, endings = kDrawingEndings) {
    let names = [];
    try {
      names = FS.readdir(Plinkart.files.folder());
    } catch (error) {
      // no folder: the run says why
    }
    return names.find((name) => endings.some((ending) => name.toLowerCase().endsWith(ending)) &&
                                Plinkart.files.same(Plinkart.files.read(name), bytes));
  },

  // Stores bytes as the drawing folder's file name, whole, as a save writes; throws with the reason.
  store(name, bytes) {
    const at = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, at);
    const reason = Plinkart.askText("plinkart_store_drawing", name, at, bytes.length);
    _free(at);
    if (reason) throw new Error(reason);
  },

  // The name a file brought in is stored under: its own cut to what the
  // program's prompt takes, or with unique set, one no stored file has.
  typeable: (name, ending, fallback, unique) =>
    Plinkart.askText("plinkart_typeable_name", name, ending, fallback, unique ? 1 : 0),

  // What to type after F4 (or Shift-F4) to open a stored file.
  howToOpen: (name) => `${name.endsWith(".tem") ? "Shift-F4" : "F4"}, then ${name.replace(/\.[^.]*$/, "")}`,

  // The stored name for a file from the user's computer, "" when the user
  // keeps the file already there; throws why it cannot be stored.
  nameFor(file) {
    const ending = kDrawingEndings.find((ending) => file.name.toLowerCase().endsWith(ending));
    if (!ending) throw new Error("not .pic or .tem");
    if (file.size > Plinkart.ask("plinkart_largest_drawing")) throw new Error("over 1 MB, too large for a drawing");
    const own = Plinkart.files.typeable(file.name, ending, "drawing", false);
    const there = Plinkart.files.storedName(own);
    if (!there) return own;
    // Renamed on its way in, it takes a name no stored file has.
    if (own.toLowerCase() !== file.name.toLowerCase()) return Plinkart.files.typeable(file.name, ending, "drawing", true);
    // The same name in another case is the same drawing: replaced only when the user says so.
    return window.confirm(`${there} is already in the drawing folder. Replace it with the one opened?`) ? there : "";
  },

  async take(fileList) {
    const stored = [], refused = [];
    for (const file of fileList) {
      const shown = file.name.replace(/[^\x20-\x7e]/g, "?");
      try {
        const name = Plinkart.files.nameFor(file);
        if (!name) continue;
        Plinkart.files.store(name, new Uint8Array(await file.arrayBuffer()));
        stored.push({ from: shown, name });
      } catch (error) {
        refused.push(`${shown} (${error.message || error})`);
      }
    }
    // One line, however many files came.
    const said = [];
    if (stored.length === 1) {
      const { from, name } = stored[0];
      said.push(`${from === name ? name + " is in the drawing folder" : from + " is stored as " + name}: ${Plinkart.files.howToOpen(name)} opens it`);
    } else if (stored.length > 1) {
      said.push(`${stored.length} drawings stored; F4 lists them`);
    }
    if (refused.length > 0 && refused.length <= 3) said.push(`not taken: ${refused.join(", ")}`);
    else if (refused.length > 3) said.push(`${refused.length} files not taken (only .pic and .tem files up to 1 MB)`);
    if (stored.length === 1 && Plinkart.running) Plinkart.files.show(stored[0].name, said);
    Plinkart.warn(said.join("; "), refused.length > 0);
  },

  // A single drawing opened is shown in the editor at once (when the person
  // says so, in place of a drawing in progress that is not saved, which is
  // then kept in the drawing folder); said gives how to open it otherwise.
  show(name, said) {
    const { name: current, text } = Plinkart.files.current();
    const stored = Plinkart.files.storedName(current);
    const saved = stored && Plinkart.files.same(Plinkart.files.read(stored), new TextEncoder().encode(text));
    if (Plinkart.storage.touched && !saved) {
      if (!window.confirm(`Open ${name} in place of your drawing? Yours is not saved: it is kept in the drawing folder.`)) return;
      Plinkart.files.keepWork(said, { name: current, text });
    }
    said[0] = said[0].replace(/: [^:]*$/, ": it is open");
    Plinkart.ask("plinkart_request_load", name);
    Plinkart.input.woken();
  },

  // The picture the program opens first, named by its base name: a link's
  // drawing, or the drawing the last visit left; "" for the title show.
  // A visit with ?seed=N starts as "plinkart --seed N" does, with the title show.
  resumes: () => !Plinkart.params.has("seed") && Boolean(Plinkart.storage.work || Plinkart.storage.touched),
  firstPicture() {
    // Esc and "Start again": the drawing the last run left.
    if (Plinkart.exitCode !== undefined) Plinkart.storage.keepWork(true);
    // A visit that does not open the drawing in progress (a link's, a seeded one) keeps it first.
    if (Plinkart.share.pending || !Plinkart.files.resumes()) {
      const said = [];
      Plinkart.files.keepWork(said);
      const name = Plinkart.share.place(said);
      if (said.length) Plinkart.warn(said.join("; ").replace(/^./, (c) => c.toUpperCase()) + ".", said.refused);
      return name;
    }
    return Plinkart.files.resume();
  },

  // The drawing as it stands (work: the last visit's, as storage holds it), when
  // it is not saved as it is, stored in the drawing folder before another replaces it.
  keepWork(said, work = Plinkart.storage.work) {
    if (!work) return;
    const bytes = new TextEncoder().encode(work.text);
    // Saved as it stands, under its own name or another: nothing to keep.
    if (Plinkart.files.holding(bytes)) return;
    // "plinka" without an ending is a drawing never saved.
    const own = work.name.includes(".") ? work.name : "unsaved";
    const name = Plinkart.files.typeable(own, ".pic", "unsaved", true);
    try {
      Plinkart.files.store(name, bytes);
    } catch (error) {
      return;  // the link's drawing does not replace it either: storage.work stays for the next visit
    }
    Plinkart.storage.keepWorkAs(name, work.text);
    said.push(`your drawing is kept as ${name} (${Plinkart.files.howToOpen(name)})`);
  },

  // The last visit's drawing, opened as a stored picture is, without the
  // title show: its file stands in the page's memory (never in storage)
  // until the program has read it, then the saved one is put back.
  resume() {
    const work = Plinkart.storage.work;
    if (!work || !Plinkart.files.resumes()) return "";
    // Opened as a picture: a template's name becomes the picture's.
    let base = work.name.replace(/\.[^.]*$/, "");
    if (!Plinkart.ask("plinkart_plain_name", base) || base.includes(".")) base = "plinka";
    const path = Plinkart.files.folder() + "/" + (Plinkart.files.storedName(base + ".pic") || base + ".pic");
    const saved = Plinkart.files.read(path.split("/").pop());
    const storage = Plinkart.storage;
    storage.applying = true;
    FS.writeFile(path, work.text);
    storage.applying = false;
    const started = performance.now();
    const putBack = () => {
      const read = !Plinkart.running || Plinkart.files.current().text === work.text;
      if (!read && performance.now() - started < 10000) return setTimeout(putBack, 0);
      storage.applying = true;
      if (saved) FS.writeFile(path, saved);
      else FS.unlink(path);
      storage.applying = false;
    };
    setTimeout(putBack, 0);
    return base;
  },

  listen() {
    const picker = document.getElementById("open-file");
    document.getElementById("open").addEventListener("click", (event) => {
      event.currentTarget.blur();
      picker.click();
    });
    picker.addEventListener("change", () => {
      Plinkart.files.take([...picker.files]);
      picker.value = "";
    });
    document.getElementById("download").addEventListener("click", (event) => {
      event.currentTarget.blur();
      Plinkart.files.download();
    });
    window.addEventListener("dragover", (event) => event.preventDefault());
    window.addEventListener("drop", (event) => {
      event.preventDefault();
      Plinkart.files.take([...event.dataTransfer.files]);
    });
  },
};

// A picture the program drew (a printed page) as a PNG download.
Plinkart.offerPicture = (rgb, width, height) => {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const image = new ImageData(width, height);
  for (let i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
    image.data[j] = rgb[i];
    image.data[j + 1] = rgb[i + 1];
    image.data[j + 2] = rgb[i + 2];
    image.data[j + 3] = 255;
  }
  canvas.getContext("2d").putImageData(image, 0, 0);
  canvas.toBlob((blob) => Plinkart.offer(blob, "png"), "image/png");
};
