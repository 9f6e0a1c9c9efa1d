// Keys on the screen for a tablet or phone, sent as the keyboard sends them:
// the editor's commands that a phone's keyboard cannot type, each labelled by
// what it does, the arrows and Enter, and the note keys, named by the program.
// Shift, Ctrl and Alt hold for the next key. Esc, which leaves, stands at the
// bar's far end, away from Help. The bar shows itself on a touch screen and
// goes away when a real keyboard is used; "Keys" shows or hides it.
import { input, layout } from "./input.js";
import { closeShareBox, touchScreen } from "./notices.js";
import { isRunning, noteName } from "./program.js";
import { sound } from "./sound.js";

// [key, what it does, key name in the PC key table, the character it types, Ctrl held]
const kBarKeys = [
  ["F1", "Help", "F1"], ["F2", "Color", "F2"], ["F3", "Save", "F3"],
  ["F4", "Load", "F4"], ["F5", "Player", "F5"], ["F6", "Play", "F6"], ["F7", "Size", "F7"],
  ["F8", "Recolor", "F8"], ["F9", "Flash", "F9"], ["F10", "Erase all", "F10"],
  ["d", "Draw", "D", "d"], ["e", "Erase", "E", "e"], ["m", "Move", "M", "m"], ["o", "Octave", "O", "o"],
  ["+", "Faster", "", "+"], ["-", "Slower", "", "-"],
  ["Ctrl \u2190", "Trans +", "Left", "", true], ["Ctrl \u2192", "Trans \u2212", "Right", "", true],
  ["Ctrl Z", "Undo", "Z", "", true], ["Ctrl Y", "Redo", "Y", "", true],
  ["\u2190", "Left", "Left"], ["\u2191", "Up", "Up"], ["\u2193", "Down", "Down"], ["\u2192", "Right", "Right"],
  ["Enter", "Paint", "Enter"],
];
// The note keys: 0 a rest, then the twelve pitch classes.
const kNoteKeys = "0123456789abc";
const kModifiers = ["Shift", "Ctrl", "Alt"];

export const keybar = {
  element: document.getElementById("keybar"),
  held: { shift: false, ctrl: false, alt: false },
  hiddenByUser: false,

  send(name, text, ctrl = false) {
    const held = keybar.held;
    ctrl = ctrl || held.ctrl;
    const typed = text && !ctrl && !held.alt ? (held.shift ? text.toUpperCase() : text) : "";
    sound.allow();
    if (name === "Esc" && closeShareBox()) return;
    if (isRunning()) {
      input.send({ name, text: typed, shift: held.shift, ctrl, alt: held.alt });
      if (held.alt) input.send({ altUp: true });
    }
    for (const modifier of kModifiers) keybar.hold(modifier.toLowerCase(), false);
  },

  hold(modifier, on) {
    keybar.held[modifier] = on;
    keybar.element.querySelector(`[data-modifier="${modifier}"]`).classList.toggle("held", on);
  },

  show(shown) {
    keybar.element.hidden = !shown;
    document.getElementById("keys").classList.toggle("held", shown);
    layout();
  },

  build() {
    const bar = keybar.element;
    const button = (key, does) => {
      const element = document.createElement("button");
      element.type = "button";
      const top = document.createElement("b");
      top.textContent = key;
      element.append(top, does);
      element.setAttribute("aria-label", `${key}: ${does}`);
      element.dataset.key = key;
      bar.appendChild(element);
      return element;
    };
    for (const [key, does, name, text = "", ctrl = false] of kBarKeys)
      button(key, does).addEventListener("click", () => keybar.send(name, text, ctrl));
    for (const [pitchClass, key] of [...kNoteKeys].entries()) {
      button(key, noteName(pitchClass) || "rest").addEventListener("click", () => keybar.send(key.toUpperCase(), key));
    }
    for (const modifier of kModifiers) {
      const element = button(modifier, "hold");
      element.dataset.modifier = modifier.toLowerCase();
      element.addEventListener("click", () => {
        const name = modifier.toLowerCase();
        keybar.hold(name, !keybar.held[name]);
      });
    }
    const leave = button("Esc", "Leave");
    leave.classList.add("leave");
    leave.addEventListener("click", () => keybar.send("Esc", ""));
    // The bar's buttons never take the keyboard's focus from the program.
    bar.addEventListener("mousedown", (event) => event.preventDefault());
  },

  listen() {
    keybar.build();
    document.getElementById("keys").addEventListener("click", (event) => {
      event.currentTarget.blur();
      keybar.hiddenByUser = !keybar.element.hidden;
      keybar.show(keybar.element.hidden);
    });
    window.addEventListener("touchstart", () => {
      if (keybar.element.hidden && !keybar.hiddenByUser) keybar.show(true);
    }, { passive: true });
    // A key typed into a field (the phone's own keyboard among them) is no sign of a real keyboard.
    window.addEventListener("keydown", (event) => {
      if (!(event.target instanceof HTMLInputElement) && !keybar.element.hidden) keybar.show(false);
    });
    keybar.show(touchScreen());
  },
};
