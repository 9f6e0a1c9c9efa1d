// The program's words outside its picture: the status line, each question,
// a help page and the chooser's names go to a polite live region for a
// screen reader and, where the picture is too small to read, stand beside it
// in readable type; while the program waits for a typed answer on a touch
// screen, a field brings up the phone's own keyboard.
import { input, layout } from "./input.js";
import { listedAnswer } from "./program.js";

const canvas = document.getElementById("screen");

// What the program says (the status line, its questions) goes to a polite
// live region; while it waits for a typed answer on a touch screen, a field
// brings up the phone's own keyboard and hands its keys to the program.
export function announce(text, asking) {
  if (!asking && text !== "") readout.status(text);
  const names = readout.names;
  readout.speak(asking && names.length ? `${text.trim()}: ${names.join(", ")}` : text);
  if (asking) answer.ask(text);
  else answer.end();
}

export const readout = {
  element: document.getElementById("readout"),
  names: [],  // the chooser's names while it asks

  speak(text) {
    const spoken = document.getElementById("spoken");
    if (text !== "" && spoken.textContent !== text) spoken.textContent = text;
  },
  status(text) { document.getElementById("status-text").textContent = text; },

  // A help page (lines), or the chooser's names (choosing); [] when it closes.
  words(lines, choosing) {
    const list = document.getElementById("choices");
    const page = document.getElementById("words");
    if (choosing) {
      this.names = lines;
      list.replaceChildren(...lines.map((name) => {
        const keys = listedAnswer(name);
        const row = document.createElement("button");
        row.type = "button";
        row.textContent = name;
        row.disabled = keys === "";  // too long to type: the program cannot be given it
        row.addEventListener("click", () => {
          answer.typeOver();
          input.typeKeys(keys);
        });
        return row;
      }));
      list.hidden = lines.length === 0;
    } else {
      page.textContent = this.reflowed(lines);
      page.hidden = lines.length === 0;
      if (lines.length) this.speak(lines.map((line) => line.trim()).filter(Boolean).join(" "));
    }
  },

  // A page's text as its paragraphs: the program breaks them to fit its own
  // width, a phone's is narrower. Indented lines (tables, lists) and
  // headings stand as they are.
  reflowed(lines) {
    const plain = (line) => /^[^\s]/.test(line) && line !== line.toUpperCase() && !/ {3}/.test(line);
    return lines.map((line, i) => (i > 0 && plain(line) && plain(lines[i - 1]) ? " " : "\n") + line).join("").slice(1);
  },

  // Shown in readable type while the picture's pixels are smaller than the page's own.
  fit() {
    const small = !canvas.hidden && parseFloat(canvas.style.width) < canvas.width;
    if (small === this.element.classList.contains("shown")) return;
    this.element.classList.toggle("shown", small);
    layout();
  },
};

export const answer = {
  form: document.getElementById("ask"),
  field: document.getElementById("answer"),
  sent: "",        // what the field held when its keys last went to the program
  endTimer: null,

  ask(question) {
    clearTimeout(this.endTimer);
    document.getElementById("question").textContent = question.trim();
    this.field.value = this.sent = "";
    // A keyboard at hand types into the program as ever, unless the picture is too small to read the answer in.
    if (document.getElementById("keybar").hidden && !readout.element.classList.contains("shown")) return;
    this.form.hidden = false;
    this.field.focus({ preventScroll: true });
  },

  // A question that follows at once keeps the field, and the phone's keyboard up.
  end() {
    clearTimeout(this.endTimer);
    this.endTimer = setTimeout(() => {
      if (this.form.contains(document.activeElement)) document.activeElement.blur();
      this.form.hidden = true;
    }, 0);
  },

  // The field's text changed: the program gets the keys that make the same
  // change (a phone's keyboard may replace a whole word at once).
  typed(now = this.field.value) {
    let same = 0;
    while (same < now.length && same < this.sent.length && now[same] === this.sent[same]) ++same;
    for (let i = same; i < this.sent.length; ++i) input.keys.push({ name: "Backspace", text: "" });
    for (const character of now.slice(same)) input.keys.push({ name: "", text: character });
    this.sent = now;
    input.woken();
  },
  // What the field typed is taken back: a name picked from the list is the whole answer.
  typeOver() {
    this.typed("");
    this.field.value = "";
  },

  listen() {
    this.field.addEventListener("input", () => this.typed());
    this.form.addEventListener("submit", (event) => event.preventDefault());
    // Keys that type nothing (Enter, Esc, F-keys, arrows) go to the program as from the page.
    this.field.addEventListener("keydown", (event) => {
      if ([...event.key].length === 1 || ["Backspace", "Unidentified", "Process", "Tab"].includes(event.key)) return;
      input.keyDown(event, true);
    });
  },
};
