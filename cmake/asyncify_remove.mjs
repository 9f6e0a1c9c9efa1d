// The functions of the page's program that can never reach a wait, for
// ASYNCIFY's remove list. ASYNCIFY's own analysis assumes that every indirect
// call (a virtual function, a std::function, an exception's invoke_ wrapper)
// may reach one, and instruments nearly everything. This one follows a direct
// call to its callee, an invoke_ to the function its first argument names,
// and an indirect call to every function of the table with its signature.
// It reads the program linked as the page is but without ASYNCIFY and without
// wasm-opt: optimising only inlines and merges, which cannot make a function
// that never waited reach a wait.
// The functions named in KNOWN.txt (the libraries' containers, allocation,
// formatting: their indirect calls are comparators and handlers that never
// wait) are taken as never waiting, and listed as they stand.
// Usage: node cmake/asyncify_remove.mjs PROGRAM.wasm KNOWN.txt LIST.txt
import { execFileSync } from "node:child_process";
import fs from "node:fs";

const [wasmFile, knownFile, listFile] = process.argv.slice(2);
const text = execFileSync("wasm-dis", [wasmFile], { maxBuffer: 1 << 30 }).toString();

// What emcc hands ASYNCIFY as the imports that wait (emcc.py's
// DEFAULT_ASYNCIFY_IMPORTS; EM_ASYNC_JS makes the __asyncjs__ ones), but
// fsync: it waits only for a file system that keeps itself elsewhere (IDBFS),
// which the page does not link (storage.js keeps the files).
const kWaitingImports = /^(emscripten_sleep|emscripten_wget.*|emscripten_idb_.*|SDL_Delay|emscripten_scan_registers|emscripten_lazy_load_code|emscripten_fiber_swap|_emval_await|_dlopen_js|__asyncjs__.*)$/;

// The text names a function as binaryen does: its C++ name with \hh escapes.
const unescape = (name) => name.replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
const signatureOf = (header) => {
  const params = [...header.matchAll(/\(param (?:\$\S+ )?([^()]+)\)/g)].flatMap((m) => m[1].trim().split(/\s+/));
  const result = /\(result ([^()]+)\)/.exec(header);
  return `${params.join(",")}->${result ? result[1].trim() : ""}`;
};
// invoke_vij: calls the table's function number (its first argument) with
// the rest; v i j f d name the result and the parameters' types.
const kLetterType = { v: "", i: "i32", j: "i64", f: "f32", d: "f64" };
const invokedSignature = (letters) =>
  `${[...letters.slice(1)].map((l) => kLetterType[l]).join(",")}->${kLetterType[letters[0]]}`;

const glob = (pattern) => new RegExp(`^${pattern.replace(/[.+?^${}()|[\]\\]/g, "\\$&").replace(/\*/g, ".*")}$`);
const known = fs.readFileSync(knownFile, "utf8").split("\n").filter((line) => line.trim());
const knownPatterns = known.map(glob);

// A module's functions: each one's signature, whom it calls, which
// signatures it calls indirectly, whether it calls an invoke_; and the
// imports that wait, the table.
function parse(text) {
  const types = new Map();
  for (const m of text.matchAll(/^ \(type \$(\S+) \(func(.*)\)\)$/gm)) types.set(m[1], signatureOf(m[2]));
  const waiting = new Set();
  const invokes = new Map();  // import name -> the signature it calls
  for (const m of text.matchAll(/^ \(import "([^"]*)" "([^"]*)" \(func \$(\S+)/gm)) {
    if (kWaitingImports.test(m[2])) waiting.add(m[3]);
    const invoke = /^invoke_([vijfd]+)$/.exec(m[2]);
    if (invoke) invokes.set(m[3], invokedSignature(invoke[1]));
  }
  const table = [];  // the functions that indirect calls reach, by number
  for (const m of text.matchAll(/^ \(elem (?:\(table \$\S+\) )?\(i32\.const (\d+)\)(?: func)?(.*)\)$/gm))
    [...m[2].matchAll(/\$([^\s)]+)/g)].forEach((name, i) => { table[Number(m[1]) + i] = name[1]; });
  const functions = new Map();
  let current = null;
  let invoked = null;  // an invoke_ call's signature, until its first argument shows
  for (const line of text.split("\n")) {
    if (invoked) {
      // Most invoke_ calls name their function by its number in the table.
      const number = /^\s*\(i32\.const (\d+)\)/.exec(line);
      if (number && table[number[1]]) current.calls.add(table[number[1]]);
      else current.indirect.add(invoked);
      invoked = null;
    }
    const header = /^ \(func \$(\S+)(.*)$/.exec(line);
    if (header) {
      const known = knownPatterns.some((pattern) => pattern.test(unescape(header[1])));
      current = { signature: signatureOf(header[2]), calls: new Set(), indirect: new Set(), invokes: false, known };
      functions.set(header[1], current);
      continue;
    }
    if (!current) continue;
    for (const m of line.matchAll(/\((?:return_)?call \$([^\s)]+)/g)) {
      if (invokes.has(m[1])) {
        invoked = invokes.get(m[1]);
        current.invokes = true;
      } else {
        current.calls.add(m[1]);
      }
    }
    for (const m of line.matchAll(/\((?:return_)?call_indirect (?:\$\S+ )?\(type \$(\S+)\)/g)) {
      if (!types.has(m[1])) throw new Error(`unknown type ${m[1]}`);
      current.indirect.add(types.get(m[1]));
    }
  }
  return { functions, waiting, inTable: new Set(table) };
}

// What ASYNCIFY itself would instrument: what reaches an indirect call or an
// import it counts as waiting (invoke_ among them).
function instrumentedIn({ functions, waiting }) {
  const instrumented = new Set();
  for (const [name, fn] of functions)
    if (fn.indirect.size > 0 || fn.invokes || [...fn.calls].some((callee) => waiting.has(callee))) instrumented.add(name);
  for (let changed = true; changed;) {
    changed = false;
    for (const [name, fn] of functions) {
      if (!instrumented.has(name) && [...fn.calls].some((callee) => instrumented.has(callee))) {
        instrumented.add(name);
        changed = true;
      }
    }
  }
  return instrumented;
}

const program = parse(text);
const { functions, inTable } = program;
const waits = new Set(program.waiting);  // the names of functions that can reach a wait
if (waits.size === 0) throw new Error(`${wasmFile}: no import that waits: the page's wait was renamed?`);

// Until nothing changes: a function waits if it calls one that waits, or
// calls indirectly a signature that some function of the table with it waits.
const waitingSignatures = new Set();
for (let changed = true; changed;) {
  changed = false;
  for (const [name, fn] of functions) {
    if (waits.has(name) || fn.known) continue;
    if ([...fn.calls].some((callee) => waits.has(callee)) ||
        [...fn.indirect].some((signature) => waitingSignatures.has(signature))) {
      waits.add(name);
      if (inTable.has(name)) waitingSignatures.add(fn.signature);
      changed = true;
    }
  }
}
for (const name of ["plinkart_run", "RunProgram*"])
  if (![...waits].some((w) => new RegExp(`^${name.replace("*", ".*")}$`).test(unescape(w))))
    throw new Error(`${wasmFile}: ${name} reaches no wait: the analysis missed the page's waits`);

const instrumented = instrumentedIn(program);

// binaryen reads * in a listed name as "anything", and splits the list at
// commas outside brackets: a name with brackets that do not pair, or with a
// dot (emcc reads it as a space), stays out. Each name is cut to the shortest
// start, with a *, that pairs its brackets and matches no function that may
// wait, and that keeps the whole name before the parameters (a function the
// analysis did not see, made by the optimiser, is named apart): the list must
// fit on wasm-opt's command line.
const waitingNames = [...waits].map(unescape).map((n) => n.replace(/\.\d+$/, ""));
const matchesNoWait = (pattern) => !waitingNames.some((w) => glob(pattern).test(w));
const pairedCuts = (name) => {  // where a start of name has its brackets paired; null if name's never do
  const cuts = [];
  let depth = 0;
  for (let i = 0; i < name.length; ++i) {
    if (depth === 0) cuts.push(i);
    if ("(<[{".includes(name[i])) ++depth;
    else if (")>]}".includes(name[i]) && --depth < 0) return null;
  }
  return depth === 0 ? cuts : null;
};
const removed = new Set();
for (const name of [...instrumented].filter((n) => !waits.has(n)).map(unescape)) {
  const cuts = pairedCuts(name);
  if (!cuts || name.includes(".") || !matchesNoWait(name)) continue;
  const parameters = name.indexOf("(", name.startsWith("(anonymous namespace)") ? 21 : 0);
  const cut = parameters < 0 ? undefined
    : cuts.find((at) => at >= parameters && matchesNoWait(name.slice(0, at) + "*"));
  removed.add(cut === undefined ? name : name.slice(0, cut) + "*");
}
// binaryen names each pattern that matches nothing (it tries whole names
// first, then the patterns in order): only names and patterns that match a
// function of the program as emcc's -Oz leaves it (what ASYNCIFY sees), that
// nothing tried before matched, are kept.
const optimised = parse(execFileSync("wasm-opt", [wasmFile, "--post-emscripten", "-Oz", "--low-memory-unused",
                                                 "--zero-filled-memory", "-S", "-o", "-"], { maxBuffer: 1 << 30 }).toString());
const unmatched = new Set([...instrumentedIn(optimised)].map(unescape));
const list = [...known, ...removed].sort((a, b) => a.includes("*") - b.includes("*")).filter((pattern) => {
  const matches = glob(pattern);
  const matched = [...unmatched].filter((name) => matches.test(name));
  for (const name of matched) unmatched.delete(name);
  return matched.length > 0;
});
// One argument of a command line holds at most 128 KiB.
if (list.join(",").length > 120000) throw new Error(`${listFile}: too long for wasm-opt's command line`);
fs.writeFileSync(listFile, list.join("\n") + "\n");
console.log(`${listFile}: ${list.length} names of functions that never wait; ${waits.size} may`);
