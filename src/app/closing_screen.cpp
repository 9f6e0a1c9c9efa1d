/*
 * Writes the closing page to a text sink in three blocks: a padded heading, then either the
 * terminal text or the shorter web-page text, then a sign-off. Only the middle block depends on
 * in_page, and the caller gets back whatever the sink's flush reports.
 */
#include "app/closing_screen.h"

#include <string>
#include <vector>

#include "app/status_line.h"

bool ShowClosingScreen(TextSink& out, bool in_page) {
  // The title line is 29 spaces, the title, then 8 spaces. The notice line loses its first two
  // characters when it starts with a blank, so a notice with its own indent is not pushed further
  // right than the 18 spaces added here.
  const std::vector<std::string> heading = {
      std::string(29, ' ') + "PLINKART 1.0" + std::string(8, ' '),
      std::string(18, ' ') + std::string(kMakersNotice).substr(kMakersNotice[0] == ' ' ? 2 : 0),
      " ",
  };
  const std::vector<std::string> terminal = {
      "How to draw, play, save and print your songs is told in the README and in",
      "the help pages (F1). Draw a song you like and share it with other users.",
      " ",
      "Plinkart is free to pass on: give a copy to anyone who likes music.",
      " ",
      "Questions and ideas are welcome. If your copy seems incomplete, compare",
      "it with the file list at the end of the help pages and fetch a fresh copy",
      "of the project; `plinkart --help` lists the program's options.",
      " ",
      " ",
      "Where to reach the project:",
      "  see the README that came with this copy,",
      "  under \"Contact\".",
      " ",
  };
  // A page has no README or command line, and a phone's screen wraps lines:
  // one paragraph a line.
  const std::vector<std::string> page = {
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one paragraph, in two pieces
      "How to draw, play, save and share your songs is told in the help pages (F1). "
      "Draw a song you like and share it with other people: Share gives a link to it.",
      " ",
      "Plinkart is free to pass on: give its address to anyone who likes music.",
      " ",
      "Questions and ideas are welcome.",
      " ",
  };
  const std::vector<std::string> ending = {
      "Thank you for drawing music with Plinkart.",
      "  -- the Plinkart project",
  };
  // Every line, the single-space blank lines included, is followed by "\n"; the heading and the
  // ending are the same in both cases.
  for (const auto* part : {&heading, in_page ? &page : &terminal, &ending})
    for (const std::string& line : *part) out << line << "\n";
  // Until this flush nothing is sure to have reached the terminal, so only its result tells
  // whether the page was written.
  return out.Flush();
}
