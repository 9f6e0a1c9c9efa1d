// The prompt strip near the bottom of the screen, where every question is asked,
// and the line editor that reads the answer.
#pragma once

#include <cstdint>
#include <string>

#include "platform/raster/raster.h"

struct PromptState {
  // The copy of the screen under the strip; size 0: no copy is held.
  raster::Image BoxImage;
  size_t BoxImageSize = 0;
  int32_t IdleHelpLimit = 300;
  int32_t IdleTimeoutLimit = 1200;
  // Handed to the spoken-help cue when the user sits idle at a question.
  std::string HelpCueText;
};

extern PromptState Prompt;

// The spoken-help cue the line editor sounds for an idle user; silent until a
// cue is installed (text, category).
using HelpCue = void (*)(const std::string& text, int category);
void SetHelpCue(HelpCue cue);
constexpr int kSpokenHelpCategory = 8;

// Fills the rectangle (outline included) with the toolkit's background colour
// and leaves the drawing colour at the toolkit's text colour.
void ClearArea(int left, int top, int right, int bottom);

// Asks question in the strip; the answer has at most max_length characters.
// The picture under the strip is put back afterwards.
std::string PromptText(int max_length, int restore_x, int restore_y, const std::string& question);
std::string EditLine(int max_length, int x, int y);
void EchoChar(int& x, int y, char c);
void SaveBoxArea();
void FreeBoxArea();
