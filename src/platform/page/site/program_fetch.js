// The program is the most of what a visit downloads: it is asked for as soon
// as this small module arrives (index.html loads it apart, async, so that it
// waits neither for the page's style nor for its other modules), while they
// come in. Not by a preload link: WebKit does not hand a fetch preload to the
// fetch that asks for the same file, and would download the program twice.
export const programFetch = fetch("plinkart.wasm", { credentials: "same-origin" });
// A failure is said once the runtime asks for the program (program.js).
programFetch.catch(() => {});
