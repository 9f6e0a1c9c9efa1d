"use strict";
// The program is the most of what a visit downloads: it is asked for as soon
// as the page has this first small script, while its style and other scripts
// come in. Not by a preload link: WebKit does not hand a fetch preload to the
// fetch that asks for the same file, and would download the program twice.
const programFetch = fetch("plinkart.wasm", { credentials: "same-origin" });
// A failure is said once the runtime asks for the program (web.js).
programFetch.catch(() => {});
