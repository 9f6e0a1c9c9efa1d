// Where a page build's bytes go: the wasm's sections, and its code by object
// file (or by function), from a build linked with --profiling-funcs, whose
// name section names the functions. Objects are found by the symbols each
// object of the given archives defines (emnm).
// Usage: node bench/wasm_parts.mjs FILE.wasm [--functions N] [ARCHIVE.a ...]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");

const args = process.argv.slice(2);
const wasmFile = args.shift();
let functionsShown = 0;
const archives = [];
while (args.length) {
  const arg = args.shift();
  if (arg === "--functions") functionsShown = Number(args.shift());
  else archives.push(arg);
}
const bytes = fs.readFileSync(wasmFile);

let at = 8;
function unsigned() {
  let value = 0, shift = 0, byte;
  do {
    byte = bytes[at++];
    value += (byte & 0x7f) * 2 ** shift;
    shift += 7;
  } while (byte & 0x80);
  return value;
}
function name() {
  const length = unsigned();
  at += length;
  return bytes.toString("utf8", at - length, at);
}

const kSectionNames = ["custom", "type", "import", "function", "table", "memory", "global", "export", "start",
                       "element", "code", "data", "data count", "tag"];
const sections = [];
let importedFunctions = 0;
const bodies = [];  // [start, end) of each defined function's body
const names = new Map();
while (at < bytes.length) {
  const id = bytes[at++];
  const size = unsigned();
  const end = at + size;
  let label = kSectionNames[id] || `section ${id}`;
  if (id === 0) {
    label = `custom "${name()}"`;
    if (label === 'custom "name"') {
      while (at < end) {
        const kind = bytes[at++];
        const subEnd = unsigned() + at;
        if (kind === 1) for (let count = unsigned(); count > 0; --count) names.set(unsigned(), name());
        at = subEnd;
      }
    }
  } else if (id === 2) {
    for (let count = unsigned(); count > 0; --count) {
      name();
      name();
      const kind = bytes[at++];
      if (kind === 0) { unsigned(); ++importedFunctions; }
      else if (kind === 1) { at++; const flags = unsigned(); unsigned(); if (flags & 1) unsigned(); }
      else if (kind === 2) { const flags = unsigned(); unsigned(); if (flags & 1) unsigned(); }
      else if (kind === 3) { at++; at++; }
      else if (kind === 4) { at++; unsigned(); }
    }
  } else if (id === 10) {
    for (let count = unsigned(); count > 0; --count) {
      const length = unsigned();
      bodies.push([at, at + length]);
      at += length;
    }
  }
  sections.push({ label, size: end - at + (at - end) + size });
  at = end;
}

const gz = (from, to) => zlib.gzipSync(bytes.subarray(from, to), { level: 9 }).length;
const kb = (n) => (n / 1024).toFixed(1).padStart(7);
console.log(`${path.basename(wasmFile)}: ${kb(bytes.length)} KB, ${kb(gz(0, bytes.length))} KB gzip -9`);
for (const section of sections) console.log(`  ${section.label.padEnd(24)} ${kb(section.size)} KB`);

// Symbol -> object, from the archives' symbol tables.
const objectOf = new Map();
for (const archive of archives) {
  const listing = execFileSync("emnm", ["-A", "-C", "--defined-only", archive], { maxBuffer: 1 << 28 }).toString();
  for (const line of listing.split("\n")) {
    const match = /^(.*?):\s*(?:[0-9a-f]+|-+)?\s+[TtWw]\s+(.+)$/.exec(line);  // a bitcode object (LTO) has dashes for addresses
    if (!match) continue;
    const object = match[1].replace(/^.*\.a:/, (whole) => path.basename(whole).replace(/:$/, "") + ":");
    if (!objectOf.has(match[2])) objectOf.set(match[2], object.replace(/^(.*?):/, "$1 ").replace(/\.a /, ".a: "));
  }
}

// The parts: the program's own objects by source folder, the libraries' by
// what they serve (what the page may leave out shows apart).
const sourceFolder = new Map();
for (const file of fs.readdirSync(path.join(root, "src"), { recursive: true }))
  if (file.endsWith(".cpp")) sourceFolder.set(path.basename(file) + ".o", `program: src/${path.dirname(file)}`);
function partOf(object) {
  const [archive, member] = object.split(": ");
  const file = path.basename(member || archive);
  if (sourceFolder.has(file)) return sourceFolder.get(file);
  if (/^libc\+\+/.test(archive)) {
    if (/^(locale|ios|ios\.instantiations|iostream|strstream|regex)\.o$/.test(member)) return "libc++: iostreams and locales";
    if (/^(directory_iterator|operations|filesystem_error|int128_builtins)\.o$/.test(member)) return "libc++: std::filesystem";
    return "libc++: the rest";
  }
  if (/^libc\+\+abi/.test(archive)) return "libc++abi: exceptions, type information";
  if (/^libc\.a/.test(archive)) {
    if (/printf|scanf|floatscan|intscan|fmt_fp|strto/.test(member)) return "libc: printf, scanf, strtod";
    return "libc: the rest";
  }
  return archive.replace(/\.a$/, "");
}

const groups = new Map(), parts = new Map();
const functions = [];
bodies.forEach(([start, end], index) => {
  const fn = names.get(index + importedFunctions) || `function ${index + importedFunctions}`;
  const group = objectOf.get(fn) || (archives.length ? "(made by the linker and wasm-opt, or inlined away)" : fn);
  for (const [map, key] of [[groups, group], [parts, archives.length ? partOf(group) : group]]) {
    const entry = map.get(key) || { size: 0, count: 0 };
    entry.size += end - start;
    entry.count += 1;
    map.set(key, entry);
  }
  functions.push({ fn, size: end - start, group });
});
const code = functions.reduce((sum, f) => sum + f.size, 0);
function show(title, map, count) {
  console.log(`\n${title} (${functions.length} functions, ${kb(code)} KB of code):`);
  for (const [key, entry] of [...map].sort((a, b) => b[1].size - a[1].size).slice(0, count))
    console.log(`  ${kb(entry.size)} KB ${(100 * entry.size / code).toFixed(1).padStart(5)} %  ${String(entry.count).padStart(4)}  ${key}`);
}
if (archives.length) show("code by part", parts, 40);
show(archives.length ? "code by object file" : "code by function", groups, 40);
if (functionsShown) {
  console.log(`\nthe ${functionsShown} largest functions:`);
  for (const f of functions.sort((a, b) => b.size - a.size).slice(0, functionsShown))
    console.log(`  ${kb(f.size)} KB  ${f.fn.slice(0, 150)}  (${f.group})`);
}
