// What the program hands its platform to show in words (for a reader, and a
// page whose picture is too small to read): the status line whole and without
// the makers' notice, each help page as it waits, the chooser's names while
// it asks; and a load asked for from outside the editor, as the page's Open asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "app/status_line.h"
#include "files/drawing_files.h"
#include "grid/song_grid.h"
#include "test_support.h"

namespace {

struct Shown {
  std::vector<std::string> lines;
  bool choosing = false;
};

class WordsMachine : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void Announce(const std::string& text, bool asking) override {
    if (!asking && !text.empty()) status.push_back(text);
    if (!asking && !text.empty() && !load.empty()) DrawingFiles.RequestedLoad = std::exchange(load, "");
  }
  void ShowWords(const std::vector<std::string>& lines, bool choosing) override { shown.push_back({lines, choosing}); }
  std::vector<std::string> status;
  std::vector<Shown> shown;
  std::string load;  // asked for once the editor first shows its status line
};

struct WordsRun {
  explicit WordsRun(const std::string& keys, const std::string& load = "") {
    HeadlessOptions options;
    options.script = ParseKeyScript(keys);
    options.console = &console;
    machine = std::make_unique<WordsMachine>(std::move(options));
    machine->load = load;
    RunProgram(*machine, "");
  }
  ScratchFolder folder;
  StringSink console;
  std::unique_ptr<WordsMachine> machine;
};

}  // namespace

TEST(ShownWords, StatusLineIsWholeWithoutTheMakersNotice) {
  WordsRun run("Right wait:500 Esc");
  ASSERT_FALSE(run.machine->status.empty());
  EXPECT_EQ(run.machine->status.back(), "Move   RED Tempo: 150 Trans 34 plinka");
  EXPECT_NE(StatusLine.StatusText.find("(c)"), std::string::npos) << "the screen's line keeps it";
}

TEST(ShownWords, HelpPagesAndTheChoosersNamesAreHandedOverThenCleared) {
  WordsRun run("Right wait:500 F1 wait:500 Esc wait:500 F4 Enter wait:500 Esc wait:500 Esc");
  const auto& shown = run.machine->shown;
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_FALSE(shown[0].choosing);
  ASSERT_FALSE(shown[0].lines.empty());
  EXPECT_EQ(shown[0].lines[0].rfind("PLINKART HELP", 0), 0u) << shown[0].lines[0];
  EXPECT_EQ(shown[0].lines.back(), "Press escape to return or any key for more help");
  EXPECT_TRUE(shown[1].lines.empty());
  EXPECT_TRUE(shown[2].choosing);
  EXPECT_NE(std::find(shown[2].lines.begin(), shown[2].lines.end(), "RIVER"), shown[2].lines.end());
  EXPECT_TRUE(shown[3].choosing);
  EXPECT_TRUE(shown[3].lines.empty());
}

TEST(ShownWords, ALoadAskedForIsOpenedInTheEditor) {
  WordsRun run("Right wait:1000 Esc", "RIVER.pic");
  EXPECT_EQ(DrawingFiles.CurrentFileName, "RIVER.pic");
  EXPECT_TRUE(DrawingFiles.RequestedLoad.empty());
  int notes = 0;
  for (int column = 1; column <= Grid.ColumnCount; ++column)
    for (int row = 1; row <= Grid.RowCount; ++row) notes += Cell(column, row).note > 0;
  EXPECT_GT(notes, 0);
  ASSERT_GE(run.machine->status.size(), 2u);
  EXPECT_NE(run.machine->status.back().find("RIVER.pic"), std::string::npos) << run.machine->status.back();
}
