// The command line's failures, as a table: what was asked, the exit code, and
// the one line on standard error that says what went wrong. A request that
// cannot be carried out never ends with exit code 0.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "e2e/run_program.h"

namespace {

// One row of the failure table. The files map, keyed by a path relative to the run's folder, lets
// a row set up what the refusal depends on. OutputsThroughAFolderAndBack creates sub and an
// existing a.wav, so both spellings reach one real file. PreviewPastThePage writes a stream of 900
// KiB of line feeds.
struct FailureCase {
  const char* name;
  std::vector<std::string> args;
  int exit_code;
  std::string message;                            // standard error, whole (one line)
  std::map<std::string, std::string> files = {};  // in the folder before the run
};

// GoogleTest finds this overload by argument lookup when it prints a parameter. It prints only the
// row's name, not its arguments or file contents.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// Exit code 2 marks a refusal of what was asked. Exit code 1 appears only where the run went ahead
// and then failed: a shot the script never reached, or a preview stream too long for the page.
// Names must stay unique and hold only letters and digits, because they become test names.
const FailureCase kFailures[] = {
    // clang-format off
    {"UnknownOption", {"--frobnicate"}, 2,
     "plinkart: The following argument was not expected: --frobnicate (see plinkart --help)"},
    {"TwoPictures", {"a", "b"}, 2, "plinkart: The following argument was not expected: b (see plinkart --help)"},
    {"ScaleOutOfRange", {"--scale", "0"}, 2, "plinkart: --scale: Value 0 not in range 1 to 16 (see plinkart --help)"},
    {"UnknownAdapter", {"--headless", "--adapter", "vgaa"}, 2, "plinkart: unknown adapter 'vgaa' (see plinkart --help)"},
    {"BadTime", {"--headless", "--time", "25:00:00"}, 2,
     "plinkart: --time wants HH:MM:SS, not '25:00:00' (see plinkart --help)"},
    {"MouseAndNoMouse", {"--mouse", "--no-mouse"}, 2,
     "plinkart: --mouse and --no-mouse exclude each other (see plinkart --help)"},
    {"KeysWithoutHeadless", {"--keys", "Esc"}, 2,
     "plinkart: --keys, --keys-file, --screenshot, --time, --audio-out and --video-out need --headless (see plinkart "
     "--help)"},
    {"ScaleWhenHeadless", {"--headless", "--scale", "2"}, 2,
     "plinkart: --scale and --fullscreen are for the window only (see plinkart --help)"},
    {"KeysFileMissing", {"--headless", "--keys-file", "keys.txt"}, 2,
     "plinkart: cannot read the key script keys.txt: No such file or directory"},
    {"KeysFileIsAFolder", {"--headless", "--keys-file", "."}, 2,
     "plinkart: cannot read the key script .: it is a folder"},
    {"BadKeyScript", {"--headless", "--keys", "Esc Bogus"}, 2,
     "plinkart: key script, line 1, column 5: token 'Bogus': is no key name, single character, \"text\", "
     "wait:MS, click:X,Y, move:X,Y or shot:FILE"},
    {"AudioOutIntoMissingFolder", {"--headless", "--keys", "Esc", "--audio-out", "out/sound.wav"}, 2,
     "plinkart: cannot write out/sound.wav: no folder out"},
    {"VideoOutIntoMissingFolder", {"--headless", "--keys", "Esc", "--video-out", "out/clip.mp4"}, 2,
     "plinkart: cannot write out/clip.mp4: no folder out"},
    {"VideoAndAudioOutOneFile", {"--headless", "--keys", "Esc", "--video-out", "a.mp4", "--audio-out", "a.mp4"}, 2,
     "plinkart: --audio-out a.mp4 and --video-out a.mp4 name one file; give each its own"},
    {"ScreenshotOntoAFolder", {"--headless", "--keys", "Esc", "--screenshot", "."}, 2,
     "plinkart: cannot write .: it is a folder"},
    {"ShotIntoMissingFolder", {"--headless", "--keys", "shot:pictures/a.png Esc"}, 2,
     "plinkart: cannot write pictures/a.png: no folder pictures"},
    {"ShotNeverReached", {"--headless", "--keys", "Esc shot:after.png"}, 1,
     "plinkart: shot:after.png was not taken: the run ended before the keys before it were all read"},
    {"AudioAndMidiOutOneFile", {"--headless", "--keys", "Esc", "--audio-out", "same.bin", "--midi-out", "same.bin"},
     2, "plinkart: --audio-out same.bin and --midi-out same.bin name one file; give each its own"},
    {"ScreenshotAndShotSpeltTwoWays", {"--headless", "--keys", "shot:./a.png Esc", "--screenshot", "a.png"}, 2,
     "plinkart: --screenshot a.png and shot:./a.png name one file; give each its own"},
    {"OutputsThroughAFolderAndBack", {"--headless", "--keys", "Esc", "--audio-out", "sub/../a.wav", "--midi-out",
                                      "a.wav"},
     2, "plinkart: --audio-out sub/../a.wav and --midi-out a.wav name one file; give each its own",
     {{"sub/keep", ""}, {"a.wav", "old"}}},
    {"AudioOutOntoThePrinter", {"--headless", "--keys", "Esc", "--audio-out", "plinka.prn"}, 2,
     "plinkart: --audio-out plinka.prn and --printer plinka.prn name one file; give each its own"},
    {"PreviewOntoItsStream", {"--print-preview", "a.prn", "./a.prn"}, 2,
     "plinkart: --print-preview a.prn and ./a.prn name one file; give each its own", {{"a.prn", "\r"}}},
    {"PreviewOfAFolder", {"--print-preview", ".", "page.png"}, 2,
     "plinkart: cannot read the printer stream .: it is a folder"},
    {"PreviewOfNoFile", {"--print-preview", "none.prn", "page.png"}, 2,
     "plinkart: cannot read the printer stream none.prn: No such file or directory"},
    {"PreviewPastThePage", {"--print-preview", "feeds.prn", "page.png"}, 1,
     "plinkart: the printer stream feeds.prn runs off the page: a preview is at most 22 inches long and 13.6 "
     "inches wide",
     {{"feeds.prn", std::string(900 * 1024, '\n')}}},
    // clang-format on
};

class CommandLineFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(CommandLineFailure, SaysWhatWentWrongInOneLine) {
  const FailureCase& c = GetParam();
  const ProgramRun run = RunPlinkart(c.args, c.files);
  EXPECT_EQ(run.exit_code, c.exit_code);
  EXPECT_EQ(run.err, c.message + "\n");
  // Both output names are checked on every row, including rows that never name them. Each refused
  // preview or same-file request must therefore leave neither file behind.
  for (const char* output : {"page.png", "same.bin"})
    EXPECT_FALSE(std::filesystem::exists(run.folder / output)) << output << " written after all";
}

// The name generator returns the row's name, so a failing case is reported as, for example,
// Table/CommandLineFailure.TwoPictures/…
INSTANTIATE_TEST_SUITE_P(Table, CommandLineFailure, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

// The README's command-line block is what --help shows, word for word, so
// that neither lacks an option the other has.
TEST(CommandLine, ReadmeBlockIsTheHelp) {
  const ProgramRun help = RunPlinkart({"--help"});
  ASSERT_EQ(help.exit_code, 0);
  // The help section runs from "Usage:" up to the blank line before the key-script notes. If
  // "Usage:" is missing, it is npos, the largest size_t, so the next assertion fails.
  const size_t usage = help.out.find("Usage:"), footer = help.out.find("\n\nKey script");
  ASSERT_LT(usage, footer) << help.out;
  std::ifstream in(PLINKART_TEST_DATA "/../README.md");
  std::ostringstream text;
  text << in.rdbuf();
  const std::string readme = text.str(), heading = "## Command line\n\n```\n";
  const size_t block = readme.find(heading);
  ASSERT_NE(block, std::string::npos);
  // The README block starts right after the heading's opening code fence and ends at the next
  // fence.
  const size_t from = block + heading.size();
  // The +1 keeps one newline from the blank line, to match the newline before the README's closing
  // fence. For help "Usage: x\n\nKey script", usage is 0 and footer is 8, which gives "Usage:
  // x\n".
  EXPECT_EQ(readme.substr(from, readme.find("```", from) - from), help.out.substr(usage, footer + 1 - usage));
}

// Without a display the window says so in a line of its own, with the way to
// run without one, before the program's own refusal of the missing adapter.
TEST(CommandLine, NoDisplayIsToldBeforeTheAdapterRefusal) {
  // The --version run is made only for its fresh scratch folder. The real run is started by hand
  // below.
  const ProgramRun folder = RunPlinkart({"--version"});  // a fresh folder to run in
  const std::string output = (folder.folder / "no-display.txt").string();
  // env -u takes away every display variable. Stdin comes from /dev/null. Stdout and stderr go to
  // one file, so the order of the two messages can be checked.
  const std::string command = "cd '" + folder.folder.string() +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" PLINKART_BINARY
                              "' --seed 1 >'" +
                              output + "' 2>&1 </dev/null";
  const int status = std::system(command.c_str());
  // WEXITSTATUS is meaningful only after a normal exit, so a death by signal is ruled out first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(output);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string said = text.str();
  const std::string no_display =
      "plinkart: no display to open the window on (DISPLAY is not set); run 'plinkart --headless' to play "
      "without a window\n";
  const size_t refusal = said.find("Sorry, a COLOR EGA or better monitor is required for The Plinkart.\n");
  // rfind at position 0 tests for a prefix. The no-display line must be the very first thing the
  // program writes, and the refusal comes somewhere after it.
  EXPECT_EQ(said.rfind(no_display, 0), 0u) << said;
  EXPECT_NE(refusal, std::string::npos) << said;
}

}  // namespace
