// Files the program or the page makes, handed to the visitor as downloads.
import { numberedName } from "./program.js";

const counts = {};  // how many files of each extension were offered
// The tests set an array here: every file handed over, { name, blob }.
export const offered = { files: null };

// Hands a made file to the user as name, or plinkart-NNN.<extension>.
export function offer(blob, extension, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  if (name) {
    link.download = name;
  } else {
    counts[extension] = (counts[extension] || 0) + 1;
    link.download = numberedName(extension, counts[extension]);
  }
  if (offered.files) offered.files.push({ name: link.download, blob });
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// A picture the program drew (a printed page) as a PNG download.
export function offerPicture(rgb, width, height) {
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
  canvas.toBlob((blob) => offer(blob, "png"), "image/png");
}
