// The one way into the program (plinkart.js and plinkart.wasm): it starts the
// runtime, runs the program, and asks it between its steps, each question a
// named function below (a new one is a line here, over an export of
// web_main.cpp or of the part's own C++ file). No other module touches the
// runtime; the program calls the page only through the functions start() is
// given (main.js names them; page_bridge.cpp calls them as Module.page.NAME).
// emscripten's runtime, which the build links and bundles in (cmake/bundle.mjs).
import makeProgram from "./plinkart.js";
import { say } from "./notices.js";
import { programFetch } from "./program_fetch.js";

let runtime = null;  // emscripten's Module, once made
let running = false;

// The program's rules the page's own work follows (where its files are, the
// names and endings of drawings, which key opens which, the largest drawing);
// set by start().
export let rules = null;

export const isRunning = () => running;
// emscripten's file system, which holds the home (the drawing folder, plinka.cfg).
export const fileSystem = () => runtime.FS;

// The program's text, code point by code point (a long text in parts: a call takes only so many arguments).
function textOf(points) {
  let text = "";
  for (let i = 0; i < points.length; i += 4096) text += String.fromCodePoint(...points.subarray(i, i + 4096));
  return text;
}

// The program compiles while it downloads; the note counts what came.
function instantiateWasm(imports, receive) {
  programFetch.then((response) => {
    if (!response.ok) throw new Error(response.statusText);
    let received = 0;
    const counted = new Response(response.body.pipeThrough(new TransformStream({
      transform(chunk, stream) {
        received += chunk.byteLength;
        say(`Loading\u2026 ${Math.round(received / 1024)} KB`);
        stream.enqueue(chunk);
      },
    })), { headers: { "Content-Type": "application/wasm" } });
    return WebAssembly.instantiateStreaming ? WebAssembly.instantiateStreaming(counted, imports)
      : counted.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
  }).then((result) => {
    say("Starting Plinkart\u2026");
    receive(result.instance, result.module);
  }).catch(() => say("Plinkart could not be loaded: check the connection, then reload the page."));
  return {};
}

// Makes the runtime; resolves once the program can be asked and run. page:
// the functions the program calls in the page.
export async function start(page) {
  runtime = await makeProgram({
    page,
    textOf,
    instantiateWasm,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  });
  rules = JSON.parse(askText("plinkart_page_rules"));
}

// Runs the program until it ends; resolves to its exit code. seed: negative
// for one from the clock. linked: a link's drawing is opened first and
// played on. calm: the visitor asks for less motion.
export async function run(seed, linked, calm) {
  running = true;
  try {
    // ccall alone hands back the promise of a call that waits (ASYNCIFY).
    return await runtime.ccall("plinkart_run", "number", ["number", "number", "number"],
                               [seed, linked ? 1 : 0, calm ? 1 : 0], { async: true });
  } finally {
    running = false;
  }
}

// Asks the program between its steps; texts are passed as C strings. Not
// ccall: while the program waits, that would answer only when it ends.
function ask(name, ...args) {
  const texts = [];
  const passed = args.map((arg) => (typeof arg === "string" ? texts[texts.push(runtime.allocateUTF8(arg)) - 1] : arg));
  const answer = runtime["_" + name](...passed);
  texts.forEach((text) => runtime._free(text));
  return answer;
}
const askText = (name, ...args) => runtime.UTF8ToString(ask(name, ...args));

// The drawing as it stands (its file's text) and the name it was last saved or loaded under.
export const currentDrawing = () => ({ name: askText("plinkart_drawing_name"), text: askText("plinkart_drawing_text") });
// Whether a name may stand in the drawing folder.
export const isPlainName = (name) => ask("plinkart_plain_name", name) !== 0;
// Whether a file name is one a save writes while under way.
export const isTemporaryName = (name) => ask("plinkart_temporary_name", name) !== 0;
// The entry of the drawing folder that is name without regard to case, or "".
export const storedName = (name) => askText("plinkart_stored_name", name);
// name cut to what the program's prompt takes, before ending; with unique
// set, one no stored file has ("" when none is left); fallback when nothing is typeable.
export const typeableName = (name, ending, fallback, unique) =>
  askText("plinkart_typeable_name", name, ending, fallback, unique ? 1 : 0);
// A download's name: "plinkart-NNN.<extension>".
export const numberedName = (extension, number) => askText("plinkart_numbered_name", extension, number);
// The name of a pitch class 1..12 ("" for 0, a rest).
export const noteName = (pitchClass) => askText("plinkart_note_name", pitchClass);
// The keys that answer the chooser with a name it lists ("" for one too long to type).
export const listedAnswer = (name) => askText("plinkart_listed_answer", name);
// The keys that answer the chooser with the name at pixel (x, y) of the screen; "" when none is there.
export const listedAnswerAt = (x, y) => askText("plinkart_listed_answer_at", x, y);
// How many players the editor has placed.
export const playerCount = () => ask("plinkart_player_count");
// Every sounding MIDI note let go now (the page is going).
export const releaseMidi = () => ask("plinkart_midi_release");
// The editor loads the drawing folder's file name at its next pass.
export const requestLoad = (name) => ask("plinkart_request_load", name);

// Stores bytes as the drawing folder's file name, whole, as a save writes; throws with the reason.
export function storeDrawing(name, bytes) {
  const at = runtime._malloc(Math.max(1, bytes.length));
  runtime.writeArrayToMemory(bytes, at);
  const reason = askText("plinkart_store_drawing", name, at, bytes.length);
  runtime._free(at);
  if (reason) throw new Error(reason);
}
