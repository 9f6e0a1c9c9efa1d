// The recorded flash path of cells, replayed as a light show.
#pragma once

struct FlashState {
  bool FlashRecording = false;
  bool FlashPlaying = false;
};

extern FlashState Flash;

void ClearFlashPath();
