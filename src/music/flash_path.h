// The recorded flash path of cells, replayed as a light show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

struct FlashNode {
  uint8_t Column = 0;
  uint8_t Row = 0;
};

using FlashNodes = std::list<FlashNode>;

// Recording stops adding cells at this length, so that a saved drawing always
// stays small enough to be loaded again.
constexpr size_t kLongestFlashPath = 100000;

struct FlashState {
  FlashNodes FlashPath;
  bool FlashRecording = false;
  bool FlashPlaying = false;
  FlashNodes::iterator FlashCursor;  // the node FlashStep shows next; only while FlashPlaying
};

extern FlashState Flash;

void AppendFlashCell();
void RemoveFlashCell();
void ToggleFlashPlayback();
void FlashStep();
void ClearFlashPath();
// A loaded drawing brings its own path; playback, if on, starts again at its first node.
void ReplaceFlashPath(FlashNodes path);
