/*
 * Builds the path of a recorded help file for a word and category. When speech is on, it beeps low
 * if that file can be found from the current folder.
 */
#include "toolkit/speak_cue.h"

#include "platform/pc/dos_files.h"
#include "toolkit/beep.h"
#include "toolkit/keyboard.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/toolkit_state.h"

namespace {
constexpr size_t kBaseNameLength = 8;
}  // namespace

std::string SpokenHelpPath(const std::string& text, int category) {
  if (category == 0) return text;
  // For "GO ON NOW" the base is "GOONNOW"; a blank as the first character is kept.
  std::string base = text.substr(0, 1);
  for (size_t i = 1; i < text.size() && base.size() < kBaseNameLength; ++i)
    if (text[i] != ' ') base += text[i];
  const bool in_table = category > 0 && category <= kCategoryRows;
  const Category row = in_table ? Settings.CategoryTable[category] : Category{};
  return row.Folder + "/" + base + row.Extension;
}

void SpeakCue(const std::string& text, int category) {
  if (!Toolkit.SpeechOn) return;
  const bool found = FindWithoutCase(".", SpokenHelpPath(text, category)).has_value();
  FlushKeys();
  if (found) Beep(kSpeakCueHz);
}
