"use strict";
// Drawings to and from the user's computer: "Download" gives the current
// drawing's file as a save writes it; "Open" and dropping .pic or .tem files
// put them in the drawing folder, under the names the program itself would
// take, for F4 and Shift-F4 to read like any other.

// The program reads no drawing larger than this.
const kLargestDrawingBytes = 1024 * 1024;
const kDrawingEndings = [".pic", ".tem"];

// Asks the program between its steps, with an optional text argument. Not
// ccall: while the program waits, that would answer only when it ends.
Plinkart.ask = (name, text) => {
  const argument = text === undefined ? 0 : allocateUTF8(text);
  const answer = Module["_" + name](argument);
  if (argument) _free(argument);
  return answer;
};

Plinkart.files = {
  folder: () => Plinkart.storage.home + "/drawing",

  // The current drawing's file and the name it was last saved or loaded under.
  drawing() {
    const text = UTF8ToString(Plinkart.ask("plinkart_drawing_text"));
    let name = UTF8ToString(Plinkart.ask("plinkart_drawing_name"));
    if (!Plinkart.ask("plinkart_plain_name", name) || name.startsWith("?")) name = "plinka";
    if (!name.includes(".")) name += ".pic";
    return { name, bytes: new TextEncoder().encode(text) };
  },

  download() {
    const { name, bytes } = Plinkart.files.drawing();
    Plinkart.offer(new Blob([bytes], { type: "application/octet-stream" }), name.split(".").pop(), name);
  },

  // The entry of the drawing folder that is name without regard to case, or "".
  storedName(name) {
    let names = [];
    try {
      names = FS.readdir(Plinkart.files.folder());
    } catch (error) {
      return "";
    }
    return names.find((entry) => entry === name) || names.find((entry) => entry.toLowerCase() === name.toLowerCase()) || "";
  },

  // Writes a file into the drawing folder whole: beside, then renamed over.
  store(name, bytes) {
    const folder = Plinkart.files.folder();
    try {
      FS.mkdir(folder);
    } catch (error) {
      // there already
    }
    const beside = folder + "/." + name + ".saving";
    FS.writeFile(beside, bytes);
    FS.rename(beside, folder + "/" + name);
  },

  // Why a file cannot go in the drawing folder, or "" when it can.
  refusal(file) {
    const name = file.name;
    if (!kDrawingEndings.some((ending) => name.toLowerCase().endsWith(ending)) || name.length <= 4)
      return name + " is not a picture (.pic) or template (.tem)";
    if (!Plinkart.ask("plinkart_plain_name", name))
      return name + ": only plain ASCII names without / or \\ are taken";
    if (file.size > kLargestDrawingBytes) return name + " is larger than 1 MB, too large for a drawing";
    return "";
  },

  async take(fileList) {
    const said = [];
    for (const file of fileList) {
      const refusal = Plinkart.files.refusal(file);
      if (refusal) {
        said.push(refusal);
        continue;
      }
      const there = Plinkart.files.storedName(file.name);
      if (there && !window.confirm(`${there} is already in the drawing folder. Replace it with the one opened?`)) continue;
      try {
        Plinkart.files.store(there || file.name, new Uint8Array(await file.arrayBuffer()));
      } catch (error) {
        said.push(`${file.name} could not be stored (${error.message || error})`);
        continue;
      }
      const key = file.name.toLowerCase().endsWith(".tem") ? "Shift-F4" : "F4";
      said.push(`${there || file.name} is in the drawing folder: ${key} opens it`);
    }
    Plinkart.warn(said.join("; "));
  },

  listen() {
    const picker = document.getElementById("open-file");
    document.getElementById("open").addEventListener("click", (event) => {
      event.currentTarget.blur();
      picker.click();
    });
    picker.addEventListener("change", () => {
      Plinkart.files.take([...picker.files]);
      picker.value = "";
    });
    document.getElementById("download").addEventListener("click", (event) => {
      event.currentTarget.blur();
      Plinkart.files.download();
    });
    window.addEventListener("dragover", (event) => event.preventDefault());
    window.addEventListener("drop", (event) => {
      event.preventDefault();
      Plinkart.files.take([...event.dataTransfer.files]);
    });
  },
};

// A picture the program drew (a printed page) as a PNG download.
Plinkart.offerPicture = (rgb, width, height) => {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const image = new ImageData(width, height);
  for (let i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
    image.data[j] = rgb[i];
    image.data[j + 1] = rgb[i + 1];
    image.data[j + 2] = rgb[i + 2];
    image.data[j + 3] = 255;
  }
  canvas.getContext("2d").putImageData(image, 0, 0);
  canvas.toBlob((blob) => Plinkart.offer(blob, "png"), "image/png");
};
