// A drawing passed on as a link: the address's fragment (after "#", which a
// browser never sends to the server) holds the drawing's file, gzip-compressed
// by the browser and written in URL-safe base64, and its name. Opening such
// an address opens the drawing as a picture named on the command line is.
// gzip rather than a bare deflate stream: its check sum tells a damaged link.
import { files } from "./files.js";
import { closeShareBox, showShareBox, warn } from "./notices.js";
import { rules, storeDrawing, typeableName } from "./program.js";
import { storage } from "./storage.js";

// A share link's address is up to 2 MB long, and the browser handles the whole
// of it again at each change of the page's state while it is there (and a
// reload would open the link again): the page takes the fragment out of the
// address once, before anything else reads it (this module runs before any
// other work of the page), and keeps it here.
let addressFragment = (() => {
  const address = location.href;
  const at = address.indexOf("#");
  if (at < 0) return "";
  history.replaceState(null, "", address.slice(0, at));
  return address.slice(at + 1);
})();

export const share = {
  pending: null,  // { name, bytes } from the link this page was opened with
  lastLink: "",

  async packed(bytes) {
    return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(new CompressionStream("gzip"))).arrayBuffer());
  },

  // Unpacks a link's drawing (its URL-safe base64) a little at a time, and
  // stops as soon as it holds more than a drawing can, whatever the link
  // says: deflate makes up to about a thousand bytes of one, so an input
  // slice unpacks to under a megabyte, and the tab never holds more than that
  // beside the drawing. The text is decoded a piece at a time as the reader
  // takes it, the page answering between pieces: the largest link a browser
  // takes is 2 MB of text, and most of a bomb is never decoded.
  async unpacked(text) {
    const kPieceChars = 64 * 1024;  // a multiple of 4: each piece decodes alone
    const kSliceBytes = 512;
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw share.unreadable("it holds letters no link of ours has");
    const largest = rules.largestDrawingBytes;
    const stream = new DecompressionStream("gzip");
    const writer = stream.writable.getWriter();
    const reader = stream.readable.getReader();
    const parts = [];
    let size = 0;
    const reading = (async () => {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) return;
        size += value.length;
        // Cancelled, the stream refuses the writes still waiting.
        if (size > largest) return reader.cancel();
        parts.push(value);
      }
    })();
    reading.catch(() => {});  // awaited below, unless a write failed first
    try {
      for (let at = 0; at < text.length && size <= largest; at += kPieceChars) {
        if (at > 0) await new Promise((resolve) => setTimeout(resolve, 0));
        const bytes = share.fromBase64(text.slice(at, at + kPieceChars));
        for (let i = 0; i < bytes.length && size <= largest; i += kSliceBytes)
          await writer.write(bytes.subarray(i, i + kSliceBytes));
      }
      if (size <= largest) await writer.close();
      await reading;
    } catch (error) {
      if (size <= largest) throw error;
    }
    if (size > largest) throw share.unreadable("it holds more than a drawing can");
    return new Uint8Array(await new Blob(parts).arrayBuffer());
  },

  // Why a link cannot be read, in words for the person who opened it.
  unreadable: (why) => Object.assign(new Error(why), { plain: true }),

  toBase64(bytes) {
    let binary = "";
    for (let i = 0; i < bytes.length; i += 8192) binary += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  },

  fromBase64(text) {
    const binary = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  },

  // The page's address with the current drawing in its fragment.
  async link() {
    const { name, bytes } = files.drawing();
    const data = share.toBase64(await share.packed(bytes));
    const base = name.replace(/\.[^.]*$/, "");
    // The page's own address, without a query (?seed=N is this visit's own).
    return location.origin + location.pathname + "#name=" + encodeURIComponent(base) + "&pic=" + data;
  },

  // Runs inside the click: engines that allow a copy only there (WebKit)
  // take a clipboard item whose text is still being made.
  async share() {
    const making = share.link();
    let copying;
    try {
      if (window.ClipboardItem && navigator.clipboard && navigator.clipboard.write) {
        const text = making.then((link) => new Blob([link], { type: "text/plain" }));
        copying = navigator.clipboard.write([new ClipboardItem({ "text/plain": text })]);
      } else if (navigator.clipboard && navigator.clipboard.writeText) {
        copying = making.then((link) => navigator.clipboard.writeText(link));
      }
    } catch (error) {
      copying = undefined;
    }
    const copied = Promise.resolve(copying).then(() => Boolean(copying), () => false);
    const link = await making;
    share.lastLink = link;
    const field = showShareBox(link);
    if (await copied) {
      warn(`A link to this drawing (${link.length} characters) is copied.`);
    } else {
      // The person copies it from the field; the keys go back to the program when they are done.
      field.focus();
      field.select();
      warn(`A link to this drawing (${link.length} characters) is selected in the field: copy it (Ctrl-C).`);
    }
  },

  // A fragment's drawing (its "pic" field, as it is: nothing in base64 needs
  // decoding from a URL, and decoding megabytes of it would stall the page)
  // and its other fields; null when it holds no drawing.
  fields(fragment) {
    const parts = fragment.split("&");
    const pic = parts.find((part) => part.startsWith("pic="));
    if (pic === undefined) return null;
    return { pic: pic.slice(4), others: new URLSearchParams(parts.filter((part) => part !== pic).join("&")) };
  },

  // Reads the drawing of the address's fragment, if any, before the program starts.
  async readLink() {
    const fields = share.fields(addressFragment);
    addressFragment = "";  // up to 2 MB, read once
    if (!fields) return;
    try {
      const bytes = await share.unpacked(fields.pic);
      share.pending = { name: fields.others.get("name") || "", bytes };
    } catch (error) {
      const why = error.plain ? error.message : "it is damaged";
      warn("The link could not be read (" + why + "): it may have been cut off or changed.", true);
    }
  },

  // Puts the link's drawing in the drawing folder under a name the program
  // can open (unless the same drawing is stored already); gives that name,
  // without its ending, with one line saying which name it is when it is not the link's own.
  place(said) {
    const linked = share.pending;
    share.pending = null;
    if (!linked) return "";
    const picture = rules.pictureEnding;
    let name = files.holding(linked.bytes, [picture]);
    if (!name) {
      name = typeableName(linked.name + picture, picture, "shared", true);
      try {
        storeDrawing(name, linked.bytes);
      } catch (error) {
        said.push(`the link's drawing could not be stored (${error.message})`);
        said.refused = true;
        return "";
      }
    }
    const base = name.slice(0, -picture.length);
    if (base !== linked.name) said.push(`the link's drawing is stored as ${name} (${files.howToOpen(name)})`);
    return base;
  },

  listen() {
    document.getElementById("share").addEventListener("click", (event) => {
      event.currentTarget.blur();
      share.share();
    });
    document.getElementById("share-close").addEventListener("click", (event) => {
      event.currentTarget.blur();
      closeShareBox();
    });
    // The field keeps the keys only while the person uses it.
    const field = document.getElementById("share-link");
    field.addEventListener("copy", () => setTimeout(() => field.blur(), 0));
    field.addEventListener("keydown", (event) => {
      if (event.key === "Escape" || event.key === "Enter") field.blur();
    });
    // A link pasted into the address bar of an open page opens as a new
    // visit would, once the drawing as it stands is kept.
    window.addEventListener("hashchange", async () => {
      const address = location.href;
      const at = address.indexOf("#");
      if (at < 0 || !share.fields(address.slice(at + 1))) return;
      await storage.keepWork();
      location.reload();
    });
  },
};
