#include "app/closing_screen.h"

#include <string>

#include "app/status_line.h"

bool ShowClosingScreen(TextSink& out) {
  const std::string lines[] = {
      std::string(29, ' ') + "PLINKART 1.0" + std::string(8, ' '),
      std::string(18, ' ') + std::string(kMakersNotice).substr(kMakersNotice[0] == ' ' ? 2 : 0),
      " ",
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
      "Thank you for drawing music with Plinkart.",
      "  -- the Plinkart project",
  };
  for (const std::string& line : lines) out << line << "\n";
  return out.Flush();
}
