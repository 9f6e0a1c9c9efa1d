// The page's modules made into the few files a visit fetches, by Debian's
// rollup. The entry (main.js) takes in every module it imports and the
// program's runtime: a first visit fetches one script, in one step, where a
// graph of modules took three round trips (the entry, its imports, the
// runtime) and a dozen small files compressed alone. A module the page
// imports only on a click (live MIDI, the clip) becomes a file of its own
// that takes what it shares with the entry from the entry's exports, so each
// module runs once and has one state. program_fetch.js stays apart: index.html
// loads it on its own so that the program's request goes out first.
// Usage: node cmake/bundle.mjs SITE_SOURCES RUNTIME OUT FILE...
// (RUNTIME: emscripten's plinkart.js; FILE: the files the bundle is to be,
// named so that the build can list them; any other is an error.)
import path from "node:path";
import { rollup } from "/usr/share/nodejs/rollup/dist/es/rollup.js";

const [sources, runtime, out, ...expected] = process.argv.slice(2);

const bundle = await rollup({
  input: path.join(sources, "main.js"),
  plugins: [{
    name: "plinkart-site",
    // The runtime is the build's, not a source; program_fetch.js is the site's own file.
    resolveId: (source) => (source === "./plinkart.js" ? runtime
      : source === "./program_fetch.js" ? { id: source, external: true } : null),
  }],
  // A warning (a circle of imports, a name no module exports) is a fault of the page's: the build stops.
  onwarn: (warning) => { throw new Error(`bundle: ${warning.message}`); },
});
// A lazy file imports what it uses, not the entry's own imports again.
const { output } = await bundle.write({ dir: out, format: "es", chunkFileNames: "[name].js", hoistTransitiveImports: false });
const made = output.map((chunk) => chunk.fileName).sort();
if (made.join() !== [...expected].sort().join())
  throw new Error(`bundle: made ${made.join(", ")}; the build lists ${expected.join(", ")}`);
