// What the C++ side of the browser platform asks of the page: the calls into
// JavaScript, kept in one place, each to a function of the page's side that
// program.js hands the runtime (main.js names them). Input is queued by the
// page and taken here when the program looks; nothing calls into the program
// from outside.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/png_file.h"
#include "platform/pc/picture_layout.h"

namespace page {

// One key event as the page saw it.
struct KeyEvent {
  enum Kind { kNone, kDown, kAltUp } kind = kNone;
  std::string name;  // as the PC key table names it ("" for a key without one)
  std::string text;  // the character the key types, UTF-8 ("" when none)
  bool shift = false, ctrl = false, alt = false;
};
KeyEvent NextKey();

struct Pointer {
  Point client;       // in device pixels of the page
  bool over = false;  // over the page at all
  bool held[3] = {};  // left, middle, right held now
};
Pointer ReadPointer();

// A button went down: which (0 left, 1 middle, 2 right) and where, in device
// pixels of the page. Clicks come in the order they were made.
struct PageClick {
  int button = 0;
  Point client;
};
std::optional<PageClick> NextClick();

// The page's size in device pixels.
WindowSize PageSize();
// Puts rows first..end-1 of an RGBA picture of width x height on the canvas
// (which takes that size), and places the canvas at `area` (device pixels).
void PutRows(const uint8_t* rgba, int width, int height, int first_row, int end_row, const PictureArea& area);
void HideScreen();
// Over the picture only the driver's pointer shows.
void HideSystemPointer();
// Shows the driver's pointer as width x height RGBA pixels with its tip at
// picture pixel `at` of the canvas's picture (rgba null: hides it).
void PlacePointer(const uint8_t* rgba, int width, int height, Point at, WindowSize picture);
void ToggleFullscreen();
// Saves the canvas as a PNG download.
void DownloadScreenshot();
// Offers a file of the page's file system as a download, then removes it.
void DownloadFile(const std::string& path, const std::string& mime_type);
// Offers bytes made in memory as a download named by its extension.
void OfferFile(const std::vector<uint8_t>& bytes, const std::string& extension, const std::string& mime_type);
// Offers a picture as a PNG download, made by the page's canvas.
void OfferPicture(const RgbPicture& picture);

// Sound queued in the page and not yet heard, in seconds; negative while the
// page has no sound (none in the browser, or not yet allowed).
double SoundQueuedSeconds();
void PlaySound(const std::vector<int16_t>& pcm);
// A sound is about to be played: a sound at rest wakes.
void WakeSound();
// Nothing has sounded for a while: the page's sound may rest.
void RestSound();

// Hands control to the page for up to ms milliseconds; input ends it early.
// Whether input came.
bool Wait(int ms);
double NowMs();

// The program has ended: the page shows its last text page (code page 437).
void ShowClosingPage(const std::string& text);

// Words for the page's screen reader (code page 437); asking: a question
// whose typed answer the program waits for.
void Announce(const std::string& text, bool asking);
// The words of a whole screen (see Platform::ShowWords).
void ShowWords(const std::vector<std::string>& lines, bool choosing);

}  // namespace page
