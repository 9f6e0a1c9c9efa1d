// A page script or style sheet made small for the site: the visitor's phone
// waits for each byte, the reader of the source wants the comments and the
// names. A script goes through terser (Debian's node-terser; it needs
// NODE_PATH=/usr/share/nodejs for its own packages): no comments or spaces,
// local names shortened, code that cannot run dropped. In a style sheet,
// outside its strings, each run of space and comments becomes one space, and
// none is left around { } ; and ,.
// Usage: node cmake/minify.mjs IN OUT
import { createRequire } from "node:module";
import fs from "node:fs";

const require = createRequire(import.meta.url);
const acorn = require("/usr/share/nodejs/acorn/dist/acorn.js");
const terser = require("/usr/share/nodejs/terser/dist/bundle.min.cjs");
const [input, output] = process.argv.slice(2);
const source = fs.readFileSync(input, "utf8");

if (input.endsWith(".css")) {
  const string = String.raw`"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'`;
  const squeezed = source
    .replace(new RegExp(String.raw`(${string})|(?:/\*[\s\S]*?\*/|\s)+`, "g"), (all, kept) => kept ?? " ")
    .replace(new RegExp(`(${string})| ?([{};,]) ?`, "g"), (all, kept, mark) => kept ?? mark);
  fs.writeFileSync(output, squeezed.trim() + "\n");
  process.exit(0);
}

// The page's modules and the program's runtime (emscripten's module) are
// modules: their own top-level names are theirs to shorten. The service
// worker and the worklet are scripts whose top-level names the browser (and
// the build, which writes the worker's file list) may look for.
let module = true;
try {
  acorn.parse(source, { ecmaVersion: "latest", sourceType: "script" });
  module = false;
} catch {
  // import or export: a module
}
const { code } = await terser.minify(source, { module, compress: { passes: 2 }, mangle: true });
fs.writeFileSync(output, code + "\n");
