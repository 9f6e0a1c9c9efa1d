// The spoken-help cue: a low beep when a recorded help file exists for a word.
#pragma once

#include <string>

constexpr int kSpeakCueHz = 250;

// The file that belongs to text in a category of the category table: its
// folder, then a base name of at most eight characters (the first character of
// text, then the following ones that are not blanks), then its extension.
// Category 0: text is the path itself.
std::string SpokenHelpPath(const std::string& text, int category);

// While speech is on: looks the file up (without regard to case), drops the
// keys waiting, and beeps low when the file exists.
void SpeakCue(const std::string& text, int category);
