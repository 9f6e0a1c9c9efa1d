// The user's home in the page's file system (the drawing folder, plinka.cfg)
// kept in the browser's IndexedDB, file by file, and shared by every tab of
// the page: a change the program makes there is written for that file alone,
// one IndexedDB transaction a change, and the other tabs are told so that
// they read it too. The program never waits on the browser's storage: the
// files are in the page's memory first, and a write the browser refuses or
// never answers is said in one line while the program goes on.
//
// The records are those emscripten's IDBFS keeps (a path, its mode, its
// bytes), in IDBFS's own database, so what earlier visits kept is read as before.
import { warn } from "./notices.js";
import { currentDrawing, fileSystem, isRunning, isTemporaryName, rules } from "./program.js";

// IDBFS named its database after the folder it kept, the home as it was then.
const kDatabase = "/home/web_user";
const kDatabaseVersion = 21;
const kStore = "FILE_DATA";
// The drawing as it stands, a record apart from the drawing folder.
const kWorkKey = "/plinkart/work";
// Longer than this without an answer, and the browser's storage counts as not answering.
const kStorageAnswerMs = 4000;
// The drawing as it stands is looked at this often.
const kWorkEveryMs = 400;

export const storage = {
  get home() { return rules.home; },
  state: "none",      // none, kept, refused
  database: null,
  reading: null,      // the first read of what was kept, started at once
  channel: null,
  changes: [],        // the paths each change touched, in order, while they wait to be written
  flushing: null,     // the write under way, a promise
  applying: false,    // a change not to be written back is being made (withoutKeeping)
  writes: 0,          // writes done, and the time the last took
  lastWriteMs: 0,
  work: null,         // { name, text }: the drawing as it stands, or as the last visit left it
  touched: false,     // a key or click came: the drawing is the person's own
  unkept: new Set(),  // paths changed while the storage did not answer
  keepLastWork: null, // given by open()

  // A save's file while under way: renamed before the page sees it, or left by one that never finished.
  isTemporary: (path) => isTemporaryName(path.split("/").pop()),

  // One request or transaction, given up on after kStorageAnswerMs.
  answered(start) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error("no answer")), kStorageAnswerMs);
      start((value) => { clearTimeout(timer); resolve(value); },
            (error) => { clearTimeout(timer); reject(error || new Error("refused")); });
    });
  },

  refused(error) {
    this.state = "refused";
    const why = error && error.message === "no answer" ? "the browser's storage does not answer"
                                                        : "this browser keeps nothing for this page";
    warn(`Not kept: ${why}; drawings and options last only while the page is open.`, true);
  },

  // Reads back what earlier visits kept, before the program starts. A storage
  // that answers after the program has started without it is taken up then,
  // and keepLastWork(said) keeps the last visit's drawing in progress, which
  // the program did not open, adding what it did to said.
  async open(keepLastWork) {
    this.keepLastWork = keepLastWork;
    try {
      // Looked for here: without it, the file system's own look would end the program.
      if (!window.indexedDB) throw new Error("no IndexedDB");
      this.take(await this.answered((done, fail) => this.reading.then(done, fail)));
    } catch (error) {
      this.refused(error);
      if (this.reading) this.reading.then((kept) => this.takeLate(kept), () => {});
    }
    this.watch();
  },

  // The database and every record in it.
  read() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(kDatabase, kDatabaseVersion);
      request.onupgradeneeded = () => {
        const store = request.result.createObjectStore(kStore);
        store.createIndex("timestamp", "timestamp", { unique: false });
      };
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const database = request.result;
        const store = database.transaction(kStore, "readonly").objectStore(kStore);
        const keys = store.getAllKeys();
        const values = store.getAll();
        values.onsuccess = () => resolve({ database, keys: keys.result, values: values.result });
        values.onerror = () => reject(values.error);
      };
    });
  },

  // What was kept is put in place, except what this visit changed while the
  // storage did not answer (skip).
  take({ database, keys, values }, skip = new Set()) {
    this.database = database;
    const leftover = [];
    keys.forEach((key, i) => {
      if (key === kWorkKey) this.work = values[i];
      else if (this.isTemporary(key)) leftover.push(key);
      else if (!skip.has(key)) this.putInPlace(key, values[i]);
    });
    this.state = "kept";
    // A tab closed in the middle of a save left these behind.
    if (leftover.length) this.transaction((store) => leftover.forEach((key) => store.delete(key))).catch(() => {});
    this.channel = new BroadcastChannel("plinkart-files");
    this.channel.onmessage = (event) => this.fetchChanged(event.data);
  },

  // The storage answered after the program started: what this visit changed
  // meanwhile is written, and the last visit's drawing in progress, which the
  // program did not open, is kept in the drawing folder.
  takeLate(kept) {
    if (this.state !== "refused") return kept.database.close();
    const changed = this.unkept;
    this.unkept = new Set();
    this.work = null;  // until now, the drawing as it stands, written at the next look
    this.take(kept, changed);
    const said = ["The browser's storage answered after all: drawings and options are kept"];
    if (this.work) this.keepLastWork(said);
    this.work = null;
    for (const path of changed) this.changes.push([path]);
    this.flushSoon();
    warn(said.join("; ") + ".");
  },

  // A record as a file or folder of the page's file system (another tab's too).
  putInPlace(path, record) {
    if (!path.startsWith(this.home + "/")) return;
    const FS = fileSystem();
    this.withoutKeeping(() => {
      const parts = path.slice(this.home.length + 1).split("/");
      let folder = this.home;
      for (const part of parts.slice(0, -1)) {
        folder += "/" + part;
        if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
      }
      const there = FS.analyzePath(path);
      if (!record) {
        if (there.exists) FS.isDir(there.object.mode) ? FS.rmdir(path) : FS.unlink(path);
      } else if (FS.isDir(record.mode)) {
        if (!there.exists) FS.mkdir(path);
      } else {
        FS.writeFile(path, record.contents);
      }
    });
  },

  // Another tab wrote these paths: its records are read and put in place,
  // except where this tab has a change of its own still to write.
  async fetchChanged(paths) {
    const store = this.database.transaction(kStore, "readonly").objectStore(kStore);
    const records = await Promise.all(paths.map((path) => new Promise((resolve) => {
      const request = store.get(path);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(undefined);
    })));
    paths.forEach((path, i) => { if (!this.waiting(path)) this.putInPlace(path, records[i]); });
  },

  // Every change of the home's files is written back.
  watch() {
    const FS = fileSystem();
    const wrap = (name, pathsOf) => {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(this, arguments);
        storage.changed(pathsOf(arguments));
        return result;
      };
    };
    wrap("rename", (args) => [args[0], args[1]]);
    wrap("unlink", (args) => [args[0]]);
    wrap("rmdir", (args) => [args[0]]);
    wrap("mkdir", (args) => [args[0]]);
    // Files written in place (the examples copied in at the first start).
    wrap("close", (args) => ((args[0].flags & 3) !== 0 ? [args[0].path] : []));
    for (const event of ["keydown", "mousedown", "touchstart"])
      window.addEventListener(event, () => { this.touched = true; }, { capture: true, passive: true });
    setInterval(() => this.keepWork(), kWorkEveryMs);
    // The last change of a tab being closed.
    window.addEventListener("pagehide", () => this.keepWork());
  },

  // Temporary files are renamed before the page sees them: they are never written.
  changed(paths) {
    if (this.applying) return;
    // The program names its files from the current folder.
    const absolute = (path) => (path.startsWith("/") ? path : fileSystem().cwd().replace(/\/$/, "") + "/" + path);
    const kept = paths.map((path) => absolute(String(path)).replace(/\/\.\//g, "/"))
      .filter((path) => path.startsWith(this.home + "/") && !this.isTemporary(path));
    if (this.state !== "kept") {
      for (const path of kept) this.unkept.add(path);
      return;
    }
    if (kept.length) this.changes.push(kept);
    this.flushSoon();
  },

  // Written when the program next hands control to the page: its write is whole by then.
  flushSoon() {
    if (this.changes.length && !this.flushing) this.flushing = new Promise((resolve) => setTimeout(resolve, 0)).then(() => this.flush());
  },

  waiting(path) { return this.changes.some((paths) => paths.includes(path)); },

  // Makes the file system's changes of change() in the page alone: they are
  // never written. One that fails (a folder that is not empty, a file where a
  // folder is) leaves this tab's own as it is.
  withoutKeeping(change) {
    this.applying = true;
    try {
      change();
    } catch (error) {
      // this tab's own stays
    } finally {
      this.applying = false;
    }
  },

  // One transaction; resolves once it is done, rejects when it failed or got no answer.
  transaction(fill) {
    return this.answered((done, fail) => {
      const transaction = this.database.transaction(kStore, "readwrite");
      fill(transaction.objectStore(kStore));
      transaction.oncomplete = () => done();
      transaction.onabort = () => fail(transaction.error);
      transaction.onerror = () => {};  // the abort that follows says why
    });
  },

  // The file or folder at path as its record; undefined when it is gone.
  recordOf(path) {
    const FS = fileSystem();
    const there = FS.analyzePath(path);
    if (!there.exists) return undefined;
    const mode = there.object.mode;
    if (FS.isDir(mode)) return { timestamp: new Date(), mode };
    return { timestamp: new Date(), mode, contents: FS.readFile(path) };
  },

  // Each change in a transaction of its own (a rename's two paths in one),
  // with the files as they stand now; a change the browser refused is tried
  // again with the next one.
  async flush() {
    const failed = [];
    while (this.changes.length && this.state === "kept") {
      const paths = this.changes.shift();
      const start = performance.now();
      try {
        await this.transaction((store) => {
          for (const path of paths) {
            const record = this.recordOf(path);
            if (record) store.put(record, path);
            else store.delete(path);
          }
        });
        this.lastWriteMs = performance.now() - start;
        ++this.writes;
        this.channel.postMessage(paths);
      } catch (error) {
        failed.push(paths);
        const names = paths.map((path) => path.split("/").pop()).join(", ");
        const why = error && error.name === "QuotaExceededError" ? "the browser's storage is full"
                  : error && error.message === "no answer" ? "the browser's storage does not answer"
                  : "the browser refused to store it";
        warn(`${names} not kept: ${why}. It lasts while the page is open.`, true);
      }
    }
    this.changes.unshift(...failed);
    this.flushing = null;
  },

  // The drawing as it stands, kept once the person has started on it (and
  // between runs, as the last run left it); resolves once it is written.
  keepWork(betweenRuns = false) {
    if (!this.touched || (!isRunning() && !betweenRuns)) return Promise.resolve();
    const { name, text } = currentDrawing();
    if (this.work && text === this.work.text && name === this.work.name) return this.workWritten;
    return this.keepWorkAs(name, text);
  },

  workWritten: Promise.resolve(),  // the last write of the drawing as it stands
  keepWorkAs(name, text = this.work.text) {
    this.work = { name, text };
    if (this.state !== "kept") return Promise.resolve();
    this.workWritten = this.transaction((store) => store.put({ name, text }, kWorkKey)).catch(() => {});
    return this.workWritten;
  },

  // The site keeps itself for offline use where the browser allows it. Asked
  // once the page has fetched the site: the worker's install then takes
  // those files from the browser's cache instead of the network.
  keepSite() {
    if ("serviceWorker" in navigator) navigator.serviceWorker.register("service_worker.js").catch(() => {});
  },

  // Resolves once everything changed so far is written, the drawing as it
  // stands too (tests and the bench wait on it).
  async settled() {
    await this.keepWork();
    while (this.flushing) await this.flushing;
  },
};

// What earlier visits kept is read while the program downloads, not after.
if (window.indexedDB) {
  storage.reading = storage.read();
  storage.reading.catch(() => {});  // said once the program starts
}
