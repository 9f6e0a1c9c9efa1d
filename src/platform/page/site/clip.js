// The page's Clip: a box where the person picks a length and the picture with
// its sound or the sound alone; the clip of the current drawing, played by
// its players from the start, is made in a worker (clip_worker.js) while the
// program on screen runs on; then Share and Download. Loaded at the first
// click on Clip.

import { offer } from "./downloads.js";
import { files } from "./files.js";
import { playerCount } from "./program.js";

// What the clip takes from the page and the running program: the drawing as
// a save would write it, its players, the seed.
function currentDrawing() {
  const { name, bytes } = files.drawing();
  const seed = new URLSearchParams(location.search).get("seed");
  return {
    name, bytes, players: playerCount(),
    seed: seed === null ? Math.floor(Math.random() * 2 ** 31) : Number(seed) >>> 0,
  };
}

const kShortestSeconds = 10, kLongestSeconds = 60, kFirstSeconds = 20;

const element = (tag, properties = {}, ...children) => {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
};
const button = (text, onclick) => element("button", { type: "button", textContent: text, onclick });

const box = document.getElementById("clip-box");
const line = element("span", { id: "clip-line", role: "status" });
const seconds = element("input", {
  id: "clip-seconds", type: "number", min: kShortestSeconds, max: kLongestSeconds, step: 1, value: kFirstSeconds,
});
const kind = (value, text) => element("label", {}, element("input", { type: "radio", name: "clip-kind", value }), text);
const video = kind("video", "Video"), sound = kind("sound", "Sound only");
video.firstChild.checked = true;
const choices = element("span", { id: "clip-choices" },
  element("label", {}, "Length ", seconds, " s"), video, sound, button("Make", make));
const progress = element("progress", { id: "clip-progress", max: 1, value: 0, hidden: true });
progress.setAttribute("aria-label", "The clip made so far");
const cancel = button("Cancel", () => stop("The clip was cancelled."));
const share = button("Share", () => navigator.share({ files: [made], title: made.name }).catch(() => {}));
const download = button("Download", () => offer(made, made.name.split(".").pop(), made.name));
const close = button("Close", () => {
  stop("");
  box.hidden = true;
});
box.append(line, choices, progress, cancel, share, download, close);

let worker = null;   // making a clip
let made = null;     // the last clip made, a File
let encoders = null; // what the browser can encode, once asked

const say = (text) => { line.textContent = text; };
const show = (making) => {
  choices.hidden = making || !encoders || !!encoders.failed || !!encoders.missing;
  progress.hidden = cancel.hidden = !making;
  share.hidden = making || !made || !(navigator.canShare && navigator.canShare({ files: [made] }));
  download.hidden = making || !made;
};

function stop(text) {
  if (!worker) return;
  worker.terminate();
  worker = null;
  say(text);
  show(false);
}

// The browser's encoders, asked of a worker that loads the muxer: the page's
// own thread never parses it.
async function askEncoders() {
  if (typeof VideoEncoder !== "function" && typeof AudioEncoder !== "function")
    return { video: null, sound: null, missing: "WebCodecs" };
  const asking = new Worker("clip_worker.js");
  const answer = await new Promise((resolve) => {
    asking.onmessage = ({ data }) => resolve(data.encoders || { video: null, sound: null, failed: data.error });
    asking.onerror = () => resolve({ video: null, sound: null, failed: "its worker did not start" });
    asking.postMessage({ probe: true });
  });
  asking.terminate();
  // WebKitGTK offers an Opus encoder but no H.264 one, and its page dies when
  // the muxer drives that encoder: without H.264 no clip is offered at all.
  if (!answer.failed && !answer.video) answer.missing = "H.264 encoder";
  else if (!answer.failed && !answer.sound) answer.missing = "AAC or Opus encoder";
  return answer;
}

function make() {
  const length = Number(seconds.value);
  if (!Number.isInteger(length) || length < kShortestSeconds || length > kLongestSeconds)
    return say(`A clip lasts ${kShortestSeconds} to ${kLongestSeconds} s.`);
  const picture = video.firstChild.checked;
  made = null;
  worker = new Worker("clip_worker.js");
  const making = worker;
  worker.onmessage = ({ data }) => {
    if (worker !== making) return;
    if (data.done !== undefined) progress.value = data.done;
    if (data.file) {
      made = data.file;
      worker.terminate();
      worker = null;
      say(`${made.name} is ready (${Math.ceil(made.size / 1024)} KB).`);
      show(false);
    } else if (data.error) {
      stop(`The clip could not be made: ${data.error}.`);
    }
  };
  worker.onerror = () => stop("The clip could not be made: its worker failed.");
  progress.value = 0;
  say(`Making a ${length} s ${picture ? "video" : "sound"} of the drawing\u2026`);
  show(true);
  worker.postMessage({ ...currentDrawing(), seconds: length, picture });
}

export async function open() {
  if (!box.hidden) return;
  box.hidden = false;
  if (!encoders) {
    say("Asking the browser for its encoders\u2026");
    show(false);
    encoders = await askEncoders();
    if (encoders.failed) say(`The clip cannot be made: ${encoders.failed}.`);
    else if (encoders.missing) say(`This browser cannot make a clip: it has no ${encoders.missing}.`);
    else say("");
  }
  show(!!worker);
}
