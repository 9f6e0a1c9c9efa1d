// The red status bar in the bottom text row.
#pragma once

#include <string>

struct StatusLineState {
  std::string StatusText;
  int StatusX = 10;
  int StatusY = 0;
  int StatusTextColour = 15;
  int StatusBarColour = 4;
};

extern StatusLineState StatusLine;

// The maker's notice that ends the status text (36 characters).
extern const char* const kMakersNotice;

void ComposeStatusLine();
void ShowStatusLine();
// The whole grid drawn again (the cursor goes home), with the status line under it.
void RedrawGridAndStatusLine();
