// Runs the real plinkart binary in a fresh folder and collects what it left.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/png_file.h"

struct ProgramRun {
  int exit_code = -1;
  std::string out, err;
  long max_rss_kb = 0;           // the most memory the run (the program, or the shell before it) held at once
  std::filesystem::path folder;  // where it ran; removed when the last copy of the run goes
  std::shared_ptr<void> remove_folder;

  std::vector<std::string> OutLines() const;
};

// Runs plinkart with the arguments (shell-quoted here) in a new empty folder.
ProgramRun RunPlinkart(const std::vector<std::string>& args);
// The same in a new folder that holds files (relative path, bytes) before the run.
ProgramRun RunPlinkart(const std::vector<std::string>& args, const std::map<std::string, std::string>& files);
// Runs plinkart again in the folder of an earlier run, with what that run left;
// prefix is shell text run first in that folder, ending in a command that
// runs the program (a `ulimit -f 5;`, a `chmod ... && setpriv ...`).
ProgramRun RunPlinkartAgain(const ProgramRun& earlier, const std::vector<std::string>& args,
                            const std::string& prefix = "");
// The bytes of a file the run left in its folder.
std::string FileLeft(const ProgramRun& run, const std::string& name);

// The screenshot a run left in its folder.
RgbPicture Shot(const ProgramRun& run, const std::string& name);
// The colour number (default palette) of a screenshot's pixel; -1 for another colour.
int ColourAt(const RgbPicture& picture, int x, int y);

// Compares a picture with the reference tests/e2e/golden/NAME.png. When the
// reference is missing or differs, the test fails and the picture is left as
// NAME-actual.png beside it.
::testing::AssertionResult MatchesGolden(const RgbPicture& picture, const std::string& name);
