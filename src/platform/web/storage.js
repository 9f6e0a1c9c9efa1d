"use strict";
// The user's home in the page's file system (the drawing folder, plinka.cfg)
// kept in the browser's IndexedDB across visits. Whatever the program changes
// there is written back as soon as the program hands control to the page: it
// writes a file beside and renames it in one step, so the page's file system
// never holds half a save when a write-back starts, and one write-back is one
// IndexedDB transaction, all of it or nothing.

Plinkart.storage = {
  home: "/home/web_user",
  state: "none",    // none, kept, refused
  pending: false,   // a change not yet written back
  writing: null,    // the write-back under way, a promise
  writes: 0,        // write-backs done, and the time the last took
  lastWriteMs: 0,

  sync(populate) {
    return new Promise((resolve, reject) => FS.syncfs(populate, (error) => (error ? reject(error) : resolve())));
  },

  refused(error) {
    this.state = "refused";
    Plinkart.warn("This browser keeps nothing for this page (" + (error && (error.message || error.name) || error) +
                  "): drawings and options will not be kept after the page is closed.");
  },

  // Mounts the home and reads back what the last visit kept.
  async open() {
    try {
      // Looked for here: the file system's own look would end the program.
      if (!window.indexedDB) throw new Error("it has no IndexedDB");
      FS.mount(IDBFS, {}, this.home);
      await this.sync(true);
      this.state = "kept";
    } catch (error) {
      this.refused(error);
    }
    this.watch();
  },

  // Every change of the home's files is followed by a write-back.
  watch() {
    const changed = (path) => {
      if (String(path).startsWith(this.home + "/")) this.changed();
    };
    const wrap = (name, pathOf) => {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(this, arguments);
        changed(pathOf(arguments));
        return result;
      };
    };
    wrap("rename", (args) => args[1]);
    wrap("unlink", (args) => args[0]);
    wrap("rmdir", (args) => args[0]);
    wrap("mkdir", (args) => args[0]);
    // Files written in place (the examples copied in at the first start).
    wrap("close", (args) => ((args[0].flags & 3) !== 0 ? args[0].path : ""));
  },

  changed() {
    if (this.state !== "kept") return;
    this.pending = true;
    // Runs when the program next hands control to the page: its write is whole by then.
    if (!this.writing) this.writing = new Promise((resolve) => setTimeout(resolve, 0)).then(() => this.writeBack());
  },

  async writeBack() {
    let retries = 2;
    while (this.pending && this.state === "kept") {
      this.pending = false;
      const start = performance.now();
      try {
        await this.sync(false);
        this.lastWriteMs = performance.now() - start;
        ++this.writes;
      } catch (error) {
        // A file removed while the write-back was being prepared is seen again next time.
        if (error instanceof FS.ErrnoError && retries-- > 0) this.pending = true;
        else this.refused(error);
      }
    }
    this.writing = null;
  },

  // Resolves once everything changed so far is written back (tests and the bench wait on it).
  async settled() {
    while (this.writing) await this.writing;
  },
};
