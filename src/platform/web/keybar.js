"use strict";
// Keys on the screen for a tablet or phone: the function keys, Esc, Enter, the
// arrows and the editor's note keys, sent as the keyboard sends them. Shift,
// Ctrl and Alt hold for the next key. The bar shows itself on a touch screen
// and goes away when a real keyboard is used; "Keys" shows or hides it.

// [label, key name in the PC key table, the character it types]
const kBarKeys = [
  ["Esc", "Esc", ""], ["F1", "F1", ""], ["F2", "F2", ""], ["F3", "F3", ""], ["F4", "F4", ""], ["F5", "F5", ""],
  ["F6", "F6", ""], ["F7", "F7", ""], ["F8", "F8", ""], ["F9", "F9", ""], ["F10", "F10", ""],
  ["\u2190", "Left", ""], ["\u2191", "Up", ""], ["\u2193", "Down", ""], ["\u2192", "Right", ""], ["Enter", "Enter", ""],
  // The note keys, named by the pitch class each paints; 0 a rest.
  ["0 rest", "0", "0"], ["1 A", "1", "1"], ["2 B\u266d", "2", "2"], ["3 B", "3", "3"], ["4 C", "4", "4"],
  ["5 C\u266f", "5", "5"], ["6 D", "6", "6"], ["7 E\u266d", "7", "7"], ["8 E", "8", "8"], ["9 F", "9", "9"],
  ["a F\u266f", "A", "a"], ["b G", "B", "b"], ["c A\u266d", "C", "c"],
];
const kModifiers = ["Shift", "Ctrl", "Alt"];

Plinkart.keybar = {
  element: document.getElementById("keybar"),
  held: { shift: false, ctrl: false, alt: false },
  hiddenByUser: false,

  send(name, text) {
    const held = Plinkart.keybar.held;
    const typed = text && !held.ctrl && !held.alt ? (held.shift ? text.toUpperCase() : text) : "";
    Plinkart.sound.allow();
    if (Plinkart.running) {
      Plinkart.input.keys.push({ name, text: typed, shift: held.shift, ctrl: held.ctrl, alt: held.alt });
      if (held.alt) Plinkart.input.keys.push({ altUp: true });
      Plinkart.input.woken();
    }
    for (const modifier of kModifiers) Plinkart.keybar.hold(modifier.toLowerCase(), false);
  },

  hold(modifier, on) {
    Plinkart.keybar.held[modifier] = on;
    Plinkart.keybar.element.querySelector(`[data-modifier="${modifier}"]`).classList.toggle("held", on);
  },

  show(shown) {
    Plinkart.keybar.element.hidden = !shown;
    document.getElementById("keys").classList.toggle("held", shown);
    Plinkart.layout();
  },

  build() {
    const bar = Plinkart.keybar.element;
    const button = (label) => {
      const element = document.createElement("button");
      element.type = "button";
      element.textContent = label;
      bar.appendChild(element);
      return element;
    };
    for (const modifier of kModifiers) {
      const element = button(modifier);
      element.dataset.modifier = modifier.toLowerCase();
      element.addEventListener("click", () => {
        const name = modifier.toLowerCase();
        Plinkart.keybar.hold(name, !Plinkart.keybar.held[name]);
      });
    }
    for (const [label, name, text] of kBarKeys) button(label).addEventListener("click", () => Plinkart.keybar.send(name, text));
    // The bar's buttons never take the keyboard's focus from the program.
    bar.addEventListener("mousedown", (event) => event.preventDefault());
  },

  listen() {
    Plinkart.keybar.build();
    document.getElementById("keys").addEventListener("click", (event) => {
      event.currentTarget.blur();
      Plinkart.keybar.hiddenByUser = !Plinkart.keybar.element.hidden;
      Plinkart.keybar.show(Plinkart.keybar.element.hidden);
    });
    window.addEventListener("touchstart", () => {
      if (Plinkart.keybar.element.hidden && !Plinkart.keybar.hiddenByUser) Plinkart.keybar.show(true);
    }, { passive: true });
    // Fullscreen hides the button bar: the bars below the picture change height.
    window.addEventListener("resize", Plinkart.layout);
    window.addEventListener("keydown", () => {
      if (!Plinkart.keybar.element.hidden) Plinkart.keybar.show(false);
    });
    Plinkart.keybar.show(window.matchMedia("(hover: none) and (pointer: coarse)").matches);
  },
};
