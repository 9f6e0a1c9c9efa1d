// The program's picture on the page: the rows it hands over put on the
// canvas, which the style sheet's stage holds and the program places, with
// the driver's pointer on a canvas of its own over it.
import { readout } from "./answers.js";
import { offer } from "./downloads.js";

const stage = document.getElementById("stage");
const canvas = document.getElementById("screen");

export const screen = {
  context: null,
  // The stage's whole device pixels (its CSS size may end inside one).
  pageSize() {
    const ratio = window.devicePixelRatio || 1;
    const box = stage.getBoundingClientRect();
    return [Math.floor(box.width * ratio + 0.01), Math.floor(box.height * ratio + 0.01)];
  },
  put(pixels, width, height, first, end, area) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    if (!screen.context) screen.context = canvas.getContext("2d");
    screen.context.putImageData(new ImageData(pixels, width, end - first), 0, first);
    const ratio = window.devicePixelRatio || 1;
    const style = canvas.style;
    style.left = area[0] / ratio + "px";
    style.top = area[1] / ratio + "px";
    style.width = area[2] / ratio + "px";
    style.height = area[3] / ratio + "px";
    canvas.hidden = false;
    readout.fit();
  },
  hide() {
    canvas.hidden = true;
    document.getElementById("pointer").hidden = true;
    readout.fit();
  },
  // The driver's pointer, placed and scaled with the picture (pixels null: hidden).
  placePointer(pixels, width, height, x, y, pictureWidth, pictureHeight) {
    const pointer = document.getElementById("pointer");
    pointer.hidden = !pixels || width <= 0 || height <= 0;
    if (pointer.hidden) return;
    if (pointer.width !== width || pointer.height !== height) {
      pointer.width = width;
      pointer.height = height;
    }
    pointer.getContext("2d").putImageData(new ImageData(pixels.slice(), width, height), 0, 0);
    const picture = canvas.style;
    const across = parseFloat(picture.width) / pictureWidth, down = parseFloat(picture.height) / pictureHeight;
    pointer.style.left = parseFloat(picture.left) + x * across + "px";
    pointer.style.top = parseFloat(picture.top) + y * down + "px";
    pointer.style.width = width * across + "px";
    pointer.style.height = height * down + "px";
  },
  // In fullscreen the keyboard is locked to the page where the browser can
  // (Esc then reaches the program; holding it leaves fullscreen).
  toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
      return;
    }
    document.documentElement.requestFullscreen()
      .then(() => navigator.keyboard && navigator.keyboard.lock())
      .catch(() => {});
  },
  download() {
    canvas.toBlob((blob) => offer(blob, "png"), "image/png");
  },

  // Over the picture only the driver's pointer shows.
  hideSystemPointer() { canvas.classList.add("no-pointer"); },

  listen() {
    document.getElementById("fullscreen").addEventListener("click", (event) => {
      screen.toggleFullscreen();
      event.currentTarget.blur();
    });
  },
};
