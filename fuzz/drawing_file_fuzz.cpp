// Any file in the drawing folder loads without harm, and what the writer makes
// of a loaded drawing loads back to the same drawing. (A note below -1, as a
// transposition down can leave, is read back as an empty cell, so the first
// write may differ; from then on the text must not change.)
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/startup.h"
#include "files/drawing_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  ResetProgramState();
  const DrawingKind kind = data[0] & 1 ? Template : Picture;
  ApplyDrawingText(kind, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  ApplyDrawingText(kind, DrawingText());
  const std::string written = DrawingText();
  ApplyDrawingText(kind, written);
  if (DrawingText() != written) __builtin_trap();
  return 0;
}
