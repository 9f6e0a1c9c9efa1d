// Drawings to and from the user's computer: "Download" gives the current
// drawing's file as a save writes it; "Open" and dropping .pic or .tem files
// put them in the drawing folder, under names the program can open, for F4
// and Shift-F4 to read like any other. The rules (names, sizes, numbering)
// and the writing itself are the program's own, asked through its exports.
import { offer } from "./downloads.js";
import { input } from "./input.js";
import { warn } from "./notices.js";
import {
  currentDrawing, fileSystem, isPlainName, isRunning, requestLoad, rules, storeDrawing, storedName, typeableName,
} from "./program.js";
import { storage } from "./storage.js";

// A visit with ?seed=N starts as "plinkart --seed N" does, with the title show.
const seeded = new URLSearchParams(location.search).has("seed");
const endings = () => Object.keys(rules.openKeys);
const baseOf = (name) => name.replace(/\.[^.]*$/, "");

export const files = {
  folder: () => rules.home + "/" + rules.drawingFolder,

  // The drawing as it stands and the name it was last saved or loaded under.
  current: currentDrawing,

  // The current drawing's file, under a name a download can have.
  drawing() {
    let { name, text } = currentDrawing();
    if (!isPlainName(name) || name === rules.failedLoadName) name = rules.defaultName;
    if (!name.includes(".")) name += rules.pictureEnding;
    return { name, bytes: new TextEncoder().encode(text) };
  },

  download() {
    const { name, bytes } = files.drawing();
    offer(new Blob([bytes], { type: "application/octet-stream" }), name.split(".").pop(), name);
  },

  // The stored file's bytes, or null.
  read(name) {
    try {
      return fileSystem().readFile(files.folder() + "/" + name);
    } catch (error) {
      return null;
    }
  },

  same: (a, b) => a && b && a.length === b.length && a.every((byte, i) => byte === b[i]),

  // The name of a stored drawing with one of endings that holds bytes, or undefined.
  holding(bytes, among = endings()) {
    let names = [];
    try {
      names = fileSystem().readdir(files.folder());
    } catch (error) {
      // no folder: the run says why
    }
    return names.find((name) => among.some((ending) => name.toLowerCase().endsWith(ending)) &&
                                files.same(files.read(name), bytes));
  },

  // What to type to open a stored file: "F4, then NAME" for a picture.
  howToOpen(name) {
    const ending = endings().find((ending) => name.toLowerCase().endsWith(ending)) || rules.pictureEnding;
    return `${rules.openKeys[ending]}, then ${baseOf(name)}`;
  },

  // The stored name for a file from the user's computer, "" when the user
  // keeps the file already there; throws why it cannot be stored.
  nameFor(file) {
    const ending = endings().find((ending) => file.name.toLowerCase().endsWith(ending));
    if (!ending) throw new Error(`not ${endings().join(" or ")}`);
    if (file.size > rules.largestDrawingBytes) throw new Error(`over ${rules.largestDrawingWords}, too large for a drawing`);
    const own = typeableName(file.name, ending, "drawing", false);
    const there = storedName(own);
    if (!there) return own;
    // Renamed on its way in, it takes a name no stored file has.
    if (own.toLowerCase() !== file.name.toLowerCase()) return typeableName(file.name, ending, "drawing", true);
    // The same name in another case is the same drawing: replaced only when the user says so.
    return window.confirm(`${there} is already in the drawing folder. Replace it with the one opened?`) ? there : "";
  },

  async take(fileList) {
    const stored = [], refused = [];
    for (const file of fileList) {
      const shown = file.name.replace(/[^\x20-\x7e]/g, "?");
      try {
        const name = files.nameFor(file);
        if (!name) continue;
        storeDrawing(name, new Uint8Array(await file.arrayBuffer()));
        stored.push({ from: shown, name });
      } catch (error) {
        refused.push(`${shown} (${error.message || error})`);
      }
    }
    // One line, however many files came.
    const said = [];
    if (stored.length === 1) {
      const { from, name } = stored[0];
      said.push(`${from === name ? name + " is in the drawing folder" : from + " is stored as " + name}: ${files.howToOpen(name)} opens it`);
    } else if (stored.length > 1) {
      said.push(`${stored.length} drawings stored; F4 lists them`);
    }
    if (refused.length > 0 && refused.length <= 3) said.push(`not taken: ${refused.join(", ")}`);
    else if (refused.length > 3) {
      said.push(`${refused.length} files not taken (only ${endings().join(" and ")} files up to ${rules.largestDrawingWords})`);
    }
    if (stored.length === 1 && isRunning()) files.show(stored[0].name, said);
    warn(said.join("; "), refused.length > 0);
  },

  // A single drawing opened is shown in the editor at once (when the person
  // says so, in place of a drawing in progress that is not saved, which is
  // then kept in the drawing folder); said gives how to open it otherwise.
  show(name, said) {
    const { name: current, text } = currentDrawing();
    const stored = storedName(current);
    const saved = stored && files.same(files.read(stored), new TextEncoder().encode(text));
    if (storage.touched && !saved) {
      if (!window.confirm(`Open ${name} in place of your drawing? Yours is not saved: it is kept in the drawing folder.`)) return;
      files.keepWork(said, { name: current, text });
    }
    said[0] = said[0].replace(/: [^:]*$/, ": it is open");
    requestLoad(name);
    input.woken();
  },

  // Whether the visit opens the drawing the last visit left (or this visit's
  // last run), in place of the title show.
  resumes: () => !seeded && Boolean(storage.work || storage.touched),

  // The drawing as it stands (work: the last visit's, as storage holds it), when
  // it is not saved as it is, stored in the drawing folder before another replaces it.
  keepWork(said, work = storage.work) {
    if (!work) return;
    const bytes = new TextEncoder().encode(work.text);
    // Saved as it stands, under its own name or another: nothing to keep.
    if (files.holding(bytes)) return;
    // A name without an ending (the program's default) is a drawing never saved.
    const own = work.name.includes(".") ? work.name : "unsaved";
    const name = typeableName(own, rules.pictureEnding, "unsaved", true);
    try {
      storeDrawing(name, bytes);
    } catch (error) {
      return;  // the link's drawing does not replace it either: storage.work stays for the next visit
    }
    storage.keepWorkAs(name, work.text);
    said.push(`your drawing is kept as ${name} (${files.howToOpen(name)})`);
  },

  // The last visit's drawing, opened as a stored picture is, without the
  // title show: its file stands in the page's memory (never in storage)
  // until the program has read it, then the saved one is put back.
  resume() {
    const work = storage.work;
    if (!work || !files.resumes()) return "";
    // Opened as a picture: a template's name becomes the picture's.
    let base = baseOf(work.name);
    if (!isPlainName(base) || base.includes(".")) base = rules.defaultName;
    const picture = base + rules.pictureEnding;
    const path = files.folder() + "/" + (storedName(picture) || picture);
    const saved = files.read(path.split("/").pop());
    const FS = fileSystem();
    storage.withoutKeeping(() => FS.writeFile(path, work.text));
    const started = performance.now();
    const putBack = () => {
      const read = !isRunning() || currentDrawing().text === work.text;
      if (!read && performance.now() - started < 10000) return setTimeout(putBack, 0);
      storage.withoutKeeping(() => (saved ? FS.writeFile(path, saved) : FS.unlink(path)));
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
      files.take([...picker.files]);
      picker.value = "";
    });
    document.getElementById("download").addEventListener("click", (event) => {
      event.currentTarget.blur();
      files.download();
    });
    window.addEventListener("dragover", (event) => event.preventDefault());
    window.addEventListener("drop", (event) => {
      event.preventDefault();
      files.take([...event.dataTransfer.files]);
    });
  },
};
