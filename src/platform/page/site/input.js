// The visitor's keys and pointer, queued for the program to take when it
// next looks (page_bridge.cpp), and the wait in which the program hands the
// page its thread until input comes.
import { closeShareBox } from "./notices.js";
import { isRunning, listedAnswerAt } from "./program.js";
import { sound } from "./sound.js";

// Keys by their place on a US keyboard (event.code), named as the PC key table names them.
const kKeyNames = {
  Escape: "Esc", Enter: "Enter", NumpadEnter: "Keypad-Enter", Backspace: "Backspace", Tab: "Tab", Space: "Space",
  ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right", Home: "Home", End: "End",
  PageUp: "PgUp", PageDown: "PgDn", Insert: "Ins", Delete: "Del", NumpadDecimal: "Keypad-.",
  Minus: "-", Equal: "=", BracketLeft: "[", BracketRight: "]", Backslash: "\\", Semicolon: ";", Quote: "'",
  Comma: ",", Period: ".", Slash: "/", Backquote: "`",
};
for (let n = 1; n <= 12; ++n) kKeyNames["F" + n] = "F" + n;
for (let n = 0; n <= 9; ++n) {
  kKeyNames["Digit" + n] = String(n);
  kKeyNames["Numpad" + n] = "Keypad-" + n;
}
for (let c = 65; c <= 90; ++c) kKeyNames["Key" + String.fromCharCode(c)] = String.fromCharCode(c);

const stage = document.getElementById("stage");
const canvas = document.getElementById("screen");

export const input = {
  keys: [],
  pointer: { x: 0, y: 0, over: false, held: [0, 0, 0] },
  clicks: [],  // { button, x, y } of every press, in order, until the program takes it
  wake: null,

  // Resolves after ms milliseconds with 0, or at the next input with 1.
  wait(ms) {
    return new Promise((resolve) => {
      const timer = setTimeout(() => { input.wake = null; resolve(0); }, ms);
      input.wake = () => { clearTimeout(timer); input.wake = null; resolve(1); };
    });
  },
  woken() { if (input.wake) input.wake(); },

  // A key the program takes: a name of the PC key table and the text it types.
  send(key) {
    input.keys.push(key);
    input.woken();
  },

  // The keys that type text ("\r": Enter), as from the keyboard.
  typeKeys(text) {
    for (const character of text)
      input.keys.push(character === "\r" ? { name: "Enter", text: "" } : { name: "", text: character });
    input.woken();
  },

  // fromField: a key of the answer field that types nothing, which the program takes.
  keyDown(event, fromField = false) {
    // Esc closes the share box first, and does nothing else.
    if (event.key === "Escape" && closeShareBox()) {
      event.preventDefault();
      return;
    }
    // The page's own fields (the share link) keep their keys.
    if (event.target instanceof HTMLInputElement && !fromField) return;
    // Tab moves among the page's buttons; a focused button takes Enter and Space.
    if (event.key === "Tab" || (event.target instanceof HTMLButtonElement && [" ", "Enter"].includes(event.key))) return;
    sound.allow();
    if (!isRunning()) return;
    const name = kKeyNames[event.code] || "";
    const typed = [...event.key].length === 1 && !event.ctrlKey && !event.altKey && !event.metaKey;
    const text = typed ? event.key : "";
    if (name === "" && text === "") return;
    // Keys the browser would take for itself (F1 help, F5 reload, Ctrl-F find, ...) stay with the program.
    event.preventDefault();
    input.send({ name, text, shift: event.shiftKey, ctrl: event.ctrlKey, alt: event.altKey });
  },

  keyUp(event) {
    if (!isRunning() || event.key !== "Alt") return;
    event.preventDefault();
    input.send({ altUp: true });
  },

  pointerAt(event) {
    const box = stage.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const pointer = input.pointer;
    pointer.x = Math.floor((event.clientX - box.left) * ratio);
    pointer.y = Math.floor((event.clientY - box.top) * ratio);
    pointer.over = event.clientX >= box.left && event.clientX < box.right &&
                   event.clientY >= box.top && event.clientY < box.bottom;
    return pointer;
  },

  // A click on a name the program lists (F4, Enter) answers its question with that name.
  pickListed(event) {
    const box = canvas.getBoundingClientRect();
    if (canvas.hidden || box.width === 0) return false;
    const x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
    const y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
    const keys = listedAnswerAt(x, y);
    if (keys === "") return false;
    event.preventDefault();
    input.typeKeys(keys);
    return true;
  },

  listen() {
    window.addEventListener("keydown", (event) => input.keyDown(event));
    window.addEventListener("keyup", input.keyUp);
    window.addEventListener("mousemove", (event) => { input.pointerAt(event); input.woken(); });
    stage.addEventListener("mousedown", (event) => {
      sound.allow();
      if (input.pickListed(event)) return;
      const pointer = input.pointerAt(event);
      if (event.button > 2) return;
      pointer.held[event.button] = 1;  // left, middle, right
      input.clicks.push({ button: event.button, x: pointer.x, y: pointer.y });
      event.preventDefault();
      input.woken();
    });
    window.addEventListener("mouseup", (event) => {
      if (event.button <= 2) input.pointer.held[event.button] = 0;
      input.woken();
    });
    stage.addEventListener("contextmenu", (event) => event.preventDefault());
    // The style sheet places everything; the program learns of a new size when it next looks.
    new ResizeObserver(input.woken).observe(stage);
  },
};

// The page's layout changed: the program learns of the new size when it next looks.
export const layout = () => input.woken();
