// A page script or style sheet without its comments and indentation, for the
// site: the visitor's phone waits for each byte, the reader of the source
// wants the comments. In a script only the space between tokens changes (a
// line break stays where there was one, so semicolons are inserted as
// before), and the result must parse to the same syntax tree as the source,
// or the build stops (the acorn Debian ships for emscripten parses it). In a
// style sheet, outside its strings, each run of space and comments becomes
// one space, and none is left around { } ; and ,.
// Usage: node cmake/minify.mjs IN OUT
import { createRequire } from "node:module";
import fs from "node:fs";

const acorn = createRequire(import.meta.url)("/usr/share/nodejs/acorn/dist/acorn.js");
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

// A worklet's or a worker's script may be a module.
let options = { ecmaVersion: "latest", sourceType: "script" };
let tree;
try {
  tree = acorn.parse(source, options);
} catch {
  options = { ...options, sourceType: "module" };
  tree = acorn.parse(source, options);
}

const wordy = (c) => c !== undefined && /[\w$\\]/.test(c);
let out = "";
let last = null;
for (const token of acorn.tokenizer(source, options)) {
  const text = source.slice(token.start, token.end);
  if (last) {
    const before = out[out.length - 1];
    if (/[\n\r\u2028\u2029]/.test(source.slice(last.end, token.start))) out += "\n";
    else if ((wordy(before) && wordy(text[0])) || ("+-".includes(before) && before === text[0]) ||
             (before === "/" && "/*".includes(text[0])))
      out += " ";
  }
  out += text;
  last = token;
}

const shape = (node) =>
  JSON.stringify(node, (key, value) => (["start", "end", "loc", "range", "raw"].includes(key) ? undefined : value));
if (shape(tree) !== shape(acorn.parse(out, options))) throw new Error(`${input}: the script without comments parses otherwise`);
fs.writeFileSync(output, out + "\n");
