"use strict";
// A drawing passed on as a link: the address's fragment (after "#", which a
// browser never sends to the server) holds the drawing's file, gzip-compressed
// by the browser and written in URL-safe base64, and its name. Opening such
// an address opens the drawing as a picture named on the command line is.
// gzip rather than a bare deflate stream: its check sum tells a damaged link.

Plinkart.share = {
  pending: null,  // { name, bytes } from the link this page was opened with
  lastLink: "",

  async squeezed(bytes, direction) {
    const stream = new Blob([bytes]).stream().pipeThrough(
      direction === "in" ? new CompressionStream("gzip") : new DecompressionStream("gzip"));
    const parts = [];
    let size = 0;
    for (const reader = stream.getReader();;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      // Nothing larger than a drawing can be is unpacked.
      if (size > kLargestDrawingBytes) throw new Error("it holds more than a drawing can");
      parts.push(value);
    }
    return new Uint8Array(await new Blob(parts).arrayBuffer());
  },

  toBase64(bytes) {
    let binary = "";
    for (let i = 0; i < bytes.length; i += 8192) binary += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  },

  fromBase64(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error("it holds letters no link of ours has");
    const binary = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  },

  // The page's address with the current drawing in its fragment.
  async link() {
    const { name, bytes } = Plinkart.files.drawing();
    const data = Plinkart.share.toBase64(await Plinkart.share.squeezed(bytes, "in"));
    const base = name.replace(/\.[^.]*$/, "");
    // The page's own address, without a query (?seed=N is this visit's own).
    return location.origin + location.pathname + "#name=" + encodeURIComponent(base) + "&pic=" + data;
  },

  async share() {
    const link = await Plinkart.share.link();
    Plinkart.share.lastLink = link;
    const field = document.getElementById("share-link");
    field.value = link;
    document.getElementById("share-box").hidden = false;
    field.select();
    let copied = false;
    try {
      await navigator.clipboard.writeText(link);
      copied = true;
    } catch (error) {
      // The field holds the link for the user to copy.
    }
    Plinkart.warn(`A link to this drawing (${link.length} characters)` + (copied ? " is copied." : ": copy it from the field."));
  },

  // Reads the drawing of the address's fragment, if any, before the program starts.
  async readLink() {
    const fragment = new URLSearchParams(location.hash.slice(1));
    if (!fragment.has("pic")) return;
    try {
      const bytes = await Plinkart.share.squeezed(Plinkart.share.fromBase64(fragment.get("pic")), "out");
      Plinkart.share.pending = { name: fragment.get("name") || "", bytes };
    } catch (error) {
      const why = String(error.message || error).replace(/\.$/, "");
      Plinkart.warn("The link could not be read (" + why + "): it may have been cut off or changed.");
    }
  },

  // Puts the link's drawing in the drawing folder, under its own name unless
  // another drawing holds it; gives the name, without ".pic".
  place() {
    const linked = Plinkart.share.pending;
    Plinkart.share.pending = null;
    if (!linked) return "";
    const plain = (name) => !name.includes(".") && Plinkart.ask("plinkart_plain_name", name);
    const base = plain(linked.name) ? linked.name.slice(0, 26) : "shared";
    for (let n = 1; n < 1000; ++n) {
      const name = n === 1 ? base : base + "-" + n;
      const stored = Plinkart.files.storedName(name + ".pic");
      if (!stored) {
        Plinkart.files.store(name + ".pic", linked.bytes);
        return name;
      }
      let same = [];
      try {
        same = FS.readFile(Plinkart.files.folder() + "/" + stored);
      } catch (error) {
        continue;  // a folder of that name
      }
      if (same.length === linked.bytes.length && same.every((byte, i) => byte === linked.bytes[i])) return name;
    }
    return "";
  },

  listen() {
    document.getElementById("share").addEventListener("click", (event) => {
      event.currentTarget.blur();
      Plinkart.share.share();
    });
    document.getElementById("share-close").addEventListener("click", () => {
      document.getElementById("share-box").hidden = true;
    });
  },
};
