/*
 * Runs the one-line prompt in the prompt strip. PromptText saves what the strip showed, writes the
 * question, lets EditLine collect the typed characters and echo them, and then puts the strip
 * back. EditLine also watches the idle clock: when no key comes, it sounds the help cue and
 * finally gives up with the answer "0", and each limit grows by a quarter after it fires. The
 * saved strip lives in the shared Prompt record, and only the call that made the copy frees it, so
 * a prompt inside a prompt leaves the outer copy in place.
 */
#include "toolkit/prompt_box.h"

#include "platform/machine.h"
#include "toolkit/clock.h"
#include "toolkit/display.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/program_records.h"
#include "toolkit/text_helpers.h"
#include "toolkit/toolkit_state.h"

PROGRAM_RECORD(PromptState, Prompt);

namespace {

HelpCue help_cue = nullptr;

// For example, a limit of 30 becomes 37.5 before rounding.
int32_t GrownLimit(int32_t limit) { return RoundHalfAway(limit * 1.25); }

}  // namespace

void SetHelpCue(HelpCue cue) { help_cue = cue; }

// Fills the rectangle in the toolkit background colour, then selects the text colour again, which
// the text output that follows relies on.
void ClearArea(int left, int top, int right, int bottom) {
  raster::Raster& gfx = Gfx();
  gfx.SetFillStyle(raster::kSolidFill, Toolkit.ToolkitBackColour);
  gfx.SetColour(Toolkit.ToolkitBackColour);
  gfx.FillPoly({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
  gfx.SetColour(Toolkit.ToolkitTextColour);
}

// Must run before the strip is written over, because PromptText restores the strip from this copy.
void SaveBoxArea() {
  raster::Raster& gfx = Gfx();
  Prompt.BoxImage = gfx.GetImage(Display.BoxLeft, Display.BoxTop, Display.BoxRight, Display.BoxBottom);
  Prompt.BoxImageSize = gfx.ImageSize(Display.BoxLeft, Display.BoxTop, Display.BoxRight, Display.BoxBottom);
  ClearArea(Display.BoxLeft, Display.BoxTop, Display.BoxRight, Display.BoxBottom);
}

void FreeBoxArea() {
  Prompt.BoxImage = raster::Image{};
  Prompt.BoxImageSize = 0;
}

void EchoChar(int& x, int y, char c) {
  const std::string text(1, c);
  Gfx().OutTextXY(x, y, text);
  // A space moves on by a whole text cell rather than by its own drawn width.
  x += c == ' ' ? Display.TextCellWidth : Gfx().TextWidth(text);
}

std::string EditLine(int max_length, int x, int y) {
  std::string text;
  // A zero max_length, or a quit that was already requested, returns an empty answer without
  // reading any key.
  bool running = max_length != 0 && !Toolkit.QuitRequested;
  while (running) {
    // Ticking the clock inside this polling loop is what lets IdleSeconds grow while the prompt is
    // open.
    ClockTick();
    if (Toolkit.IdleSeconds > Prompt.IdleHelpLimit) {
      if (help_cue != nullptr) help_cue(Prompt.HelpCueText, kSpokenHelpCategory);
      // Raising the limit keeps the cue from repeating on every pass once the user has been idle
      // long enough.
      Prompt.IdleHelpLimit = GrownLimit(Prompt.IdleHelpLimit);
    }
    if (Toolkit.IdleSeconds > Prompt.IdleTimeoutLimit) {
      running = false;
      text = "0";
      Prompt.IdleTimeoutLimit = GrownLimit(Prompt.IdleTimeoutLimit);
    }
    if (!Pc().KeyWaiting()) continue;
    const char c = static_cast<char>(ReadKeyCode());
    if (Toolkit.QuitRequested || Toolkit.LastKeyCode == kEnterCode) {
      running = false;
    } else if (Toolkit.LastKeyCode == kBackspaceCode) {
      if (!text.empty()) {
        const std::string last(1, text.back());
        text.pop_back();
        x -= Gfx().TextWidth(last);
        // After stepping x back over the deleted character's width, clears its cell, one pixel
        // taller than the text.
        ClearArea(x, y, x + Gfx().TextWidth(last), y + Gfx().TextHeight(last) + 1);
      }
    } else if (Toolkit.LastKeyCode >= kExtendedKey) {
      // A cursor or function key types nothing: its scan code read as a
      // letter would put a stray "P" or "H" into a name. It still answers
      // a one-key question ("Press a key").
      if (max_length == 1) running = false;
    } else {
      text += c;
      EchoChar(x, y, c);
    }
    // Reaching max_length ends input without waiting for Enter; for example, with max_length 1 the
    // first typed character is the answer.
    if (static_cast<int>(text.size()) == max_length) running = false;
  }
  return text;
}

std::string PromptText(int max_length, int restore_x, int restore_y, const std::string& question) {
  raster::Raster& gfx = Gfx();
  gfx.SetColour(Toolkit.ToolkitTextColour);
  const bool owns_copy = Prompt.BoxImageSize == 0;
  if (owns_copy) SaveBoxArea();
  gfx.OutTextXY(Display.BoxLeft, Display.BoxTop, question);
  const int x = Display.BoxLeft + gfx.TextWidth(question + " ");
  gfx.MoveTo(x, Display.BoxTop);
  Prompt.HelpCueText = question;  // an idle user hears the cue of the question asked
  Pc().Announce(question, true);
  std::string answer = EditLine(max_length, x, Display.BoxTop);
  // Ends the announcement started for the question.
  Pc().Announce("", false);
  ForgetClicks();
  gfx.MoveTo(restore_x, restore_y);
  // The strip is cleared before restoring, so the echoed answer is erased even when no saved image
  // exists.
  ClearArea(Display.BoxLeft, Display.BoxTop, Display.BoxRight, Display.BoxBottom);
  if (Prompt.BoxImageSize > 0) gfx.PutImage(Display.BoxLeft, Display.BoxTop, Prompt.BoxImage);
  if (owns_copy) FreeBoxArea();
  return answer;
}
