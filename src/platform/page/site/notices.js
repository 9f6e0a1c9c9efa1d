// The page's own lines: the note in the bar (loading, the sound), and what
// lies over the top of the picture, where nothing moves when it comes and
// goes: notices that fade, refusals that stay until closed, the share box.
const kNoticeMs = 6000;
const note = document.getElementById("note");
const shareBox = document.getElementById("share-box");

// The whole line stays in its title where a desktop's bar cuts it short.
export function say(text) {
  note.textContent = text;
  note.title = text;
}

// Puts a line over the top of the picture, which fades after shownMs.
export function fading(element, text, shownMs) {
  clearTimeout(element.fadeTimer);
  element.textContent = text;
  element.hidden = text === "";
  element.classList.remove("fading");
  element.fadeTimer = setTimeout(() => {
    element.classList.add("fading");
    element.fadeTimer = setTimeout(() => { element.hidden = true; }, 1000);
  }, shownMs);
}

// One line about the page's own work (storage, links, files), kept apart
// from the sound's, over the top of the picture until it fades. A refusal
// (lasting) stands among the others until the person closes it: no later
// line takes its place.
export function warn(text, lasting = false) {
  if (!lasting) return fading(document.getElementById("notice"), text, kNoticeMs);
  const line = document.createElement("div");
  const said = document.createElement("span");
  said.textContent = text;
  const close = document.createElement("button");
  close.type = "button";
  close.textContent = "OK";
  close.addEventListener("click", () => line.remove());
  line.append(said, close);
  document.getElementById("refusals").append(line);
}

// Shows a link in the share box; gives the box's field.
export function showShareBox(link) {
  const field = document.getElementById("share-link");
  field.value = link;
  shareBox.hidden = false;
  return field;
}

// Closes the share box; whether it was open.
export function closeShareBox() {
  if (shareBox.hidden) return false;
  if (shareBox.contains(document.activeElement)) document.activeElement.blur();
  shareBox.hidden = true;
  return true;
}

// A screen whose only pointer is a finger.
export const touchScreen = () => window.matchMedia("(hover: none) and (pointer: coarse)").matches;
