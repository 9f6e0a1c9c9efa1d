// The real program, run headless, where the machine lets it down: a drawing
// folder it may not write, a file-size limit standing in for a full disk, a
// settings file it cannot read, standard output closed. Each time it says what
// went wrong, goes on where it can, and damages no file on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "e2e/run_program.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRed = 4;

// The centre of cell (column, row) of the start grid.
int CellX(int column) { return 9 + 15 * (column - 1); }
int CellY(int row) { return 8 + 14 * (row - 1); }

// A first run that saves a small picture "song" (three red dots in row 1).
ProgramRun RunThatSavedSong() {
  ProgramRun run = RunPlinkart({"--headless", "--keys", "d Right Right F3 \"song\" Enter wait:500 Esc"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_FALSE(FileLeft(run, "drawing/song.pic").empty());
  return run;
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Shell words that set a file's mode before the program runs. Permissions do
// not hold for root, so a root test run hands the program to user "nobody",
// through a copy of the program in the run's folder (the build may lie where
// nobody may not look). The program's own path, which follows, becomes $0.
std::string WithMode(const std::string& mode, const std::string& path) {
  const std::string chmod = "chmod " + mode + " " + path + " &&";
  if (geteuid() != 0) return chmod;
  return "cp '" PLINKART_BINARY "' plinkart-for-nobody && chmod 777 . && " + chmod +
         " setpriv --reuid=65534 --regid=65534 --clear-groups sh -c 'exec ./plinkart-for-nobody \"$@\"'";
}

}  // namespace

TEST(Faults, ReadOnlyDrawingFolderKeepsEveryDrawingAndSaysWhy) {
  const ProgramRun first = RunThatSavedSong();
  const std::string song = FileLeft(first, "drawing/song.pic");
  const std::vector<std::string> before = Entries(first.folder / "drawing");
  const ProgramRun run = RunPlinkartAgain(first,
                                          {"--headless", "--keys",
                                           "F4 \"song\" Enter wait:500 d Down Down wait:500 "
                                           "F3 \"song\" Enter y wait:500 shot:replace.png x "
                                           "F3 \"tune\" Enter wait:500 x wait:500 shot:after.png Esc"},
                                          WithMode("555", "drawing"));
  fs::permissions(first.folder / "drawing", fs::perms::owner_all, fs::perm_options::add);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(MatchesGolden(Shot(run, "replace.png"), "save-read-only-folder"));
  EXPECT_EQ(FileLeft(run, "drawing/song.pic"), song);
  EXPECT_EQ(Entries(run.folder / "drawing"), before) << "no new drawing and no unfinished file";
  const RgbPicture after = Shot(run, "after.png");
  EXPECT_EQ(ColourAt(after, CellX(1), CellY(3)), kRed) << "the drawing painted before the saves is still there";
  EXPECT_EQ(ColourAt(after, 20, 455), 0) << "the message is gone";
}

// A file-size limit makes every write past it fail, as a full disk does.
TEST(Faults, FileSizeLimitKeepsTheOldDrawingAndTheProgramGoesOn) {
  const ProgramRun first = RunThatSavedSong();
  const std::string song = FileLeft(first, "drawing/song.pic");
  ASSERT_LT(song.size(), 6 * 1024u);
  ASSERT_GT(fs::file_size(first.folder / "drawing/SPIRAL.pic"), 6 * 1024u);
  // The spiral does not fit under the limit; after the failure, an erased screen does.
  const ProgramRun run = RunPlinkartAgain(first,
                                          {"--headless", "--keys",
                                           "F4 \"SPIRAL\" Enter wait:500 F3 \"song\" Enter y wait:500 x "
                                           "F3 \"spiral2\" Enter wait:500 x F10 y wait:500 "
                                           "F3 \"empty\" Enter wait:500 Esc"},
                                          "ulimit -f 6;");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(FileLeft(run, "drawing/song.pic"), song);
  EXPECT_FALSE(fs::exists(run.folder / "drawing/spiral2.pic"));
  EXPECT_TRUE(fs::exists(run.folder / "drawing/empty.pic")) << "the program took the keys after the failures";
  for (const std::string& name : Entries(run.folder / "drawing")) EXPECT_NE(name[0], '.') << "unfinished " << name;
}

// Screenshots, sound files and clips meet a file-size limit: each failure is one
// line, with no word from the libraries; no cut-off file is left, and a file
// of the same name from before is left as it was.
TEST(Faults, OutputsThatDoNotFitLeaveNothingCutOff) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } kCases[] = {
      {{"--screenshot", "s.png", "--keys", "5 Right shot:x.png 6 Esc"},
       "plinkart: screenshot not written: cannot write x.png: File too large\n"
       "plinkart: screenshot not written: cannot write s.png: File too large\n"},
      {{"--audio-out", "a.wav", "--keys", "5 Right 6 Right 7 Esc"},
       "plinkart: cannot write a.wav: System error : File too large.\n"},
      {{"--video-out", "v.mp4", "--keys", "5 Right 6 Right 7 Esc"}, "plinkart: cannot write v.mp4: File too large\n"},
      {{"--video-out", "v.webm", "--keys", "5 Right 6 Right 7 Esc"}, "plinkart: cannot write v.webm: File too large\n"},
      {{"--audio-out", "a.m4a", "--keys", "5 Right 6 Right 7 wait:3000 Esc"},
       "plinkart: cannot write a.m4a: File too large\n"},
  };
  const ProgramRun first = RunPlinkart({"--headless", "--keys", "Esc"});  // the drawing folder is made
  const char* const kOld[] = {"s.png", "a.wav", "v.mp4", "v.webm", "a.m4a"};
  for (const auto& c : kCases) {
    for (const char* name : kOld) std::ofstream(first.folder / name) << "old";
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun run = RunPlinkartAgain(first, args, "ulimit -f 2;");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, c.message);
    EXPECT_FALSE(fs::exists(run.folder / "x.png"));
    for (const char* name : kOld) EXPECT_EQ(FileLeft(run, name), "old") << name;
    for (const std::string& name : Entries(run.folder)) EXPECT_NE(name[0], '.') << "unfinished " << name;
  }
}

TEST(Faults, ShippedDrawingsThatDoNotFitAreLeftOutWholeAndNamed) {
  const ProgramRun none = RunPlinkart({"--version"});  // a folder without a drawing folder
  const ProgramRun run = RunPlinkartAgain(none, {"--headless", "--keys", "Esc"}, "ulimit -f 3;");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const fs::path shipped = fs::path(PLINKART_TEST_DATA) / ".." / "assets" / "drawing";
  int copied = 0;
  for (const std::string& name : Entries(shipped)) {
    if (fs::exists(run.folder / "drawing" / name)) {
      ++copied;
      EXPECT_EQ(FileLeft(run, "drawing/" + name), ReadFileText((shipped / name).string())) << name;
    } else {
      EXPECT_NE(run.err.find(name + " could not be copied into the drawing folder: File too large"), std::string::npos)
          << run.err;
    }
  }
  EXPECT_LT(copied, static_cast<int>(Entries(shipped).size()));
  for (const std::string& name : Entries(run.folder / "drawing")) EXPECT_NE(name[0], '.') << "unfinished " << name;
}

// The settings file is there but cannot be read: one line says so, the program
// runs on the start values, and leaving the options menu writes nothing over it.
TEST(Faults, UnreadableSettingsFileIsNamedAndLeftAsItIs) {
  struct Case {
    const char* what;
    bool folder;
    const char* reason;
  };
  for (const Case& c : {Case{"a folder", true, "it is a folder"}, Case{"no permission", false, "Permission denied"}}) {
    SCOPED_TRACE(c.what);
    const ProgramRun none = RunPlinkart({"--version"});
    const fs::path config = none.folder / "plinka.cfg";
    const std::string settings = DosLines({"FALSE", "FALSE", "3"});
    if (c.folder) fs::create_directory(config);
    else std::ofstream(config, std::ios::binary) << settings;
    const ProgramRun run = RunPlinkartAgain(none, {"--headless", "--keys", "Shift-F7 wait:500 Esc wait:500 Esc"},
                                            c.folder ? "" : WithMode("000", "plinka.cfg"));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "plinkart: the settings in ./plinka.cfg cannot be read (" + std::string(c.reason) +
                           "); the start values are used and the file is left as it is\n");
    if (c.folder) {
      EXPECT_TRUE(fs::is_directory(config));
    } else {
      fs::permissions(config, fs::perms::owner_read | fs::perms::owner_write);
      EXPECT_EQ(ReadFileText(config.string()), settings);
    }
  }
}

// Standard output closed, or a reader that went away: the closing page cannot
// be shown, which is said on standard error and is no normal end.
TEST(Faults, StandardOutputThatCannotBeWrittenIsNamed) {
  ScratchFolder folder;
  const std::string program = std::string(PLINKART_BINARY) + " --headless --keys Esc";
  for (const std::string& command :
       {program + " >&- 2>err.txt; echo $? >code", "(" + program + " 2>err.txt; echo $? >code) | true"}) {
    SCOPED_TRACE(command);
    std::system(command.c_str());
    EXPECT_EQ(ReadFileText("code"), "1\n");
    EXPECT_EQ(ReadFileText("err.txt"), "plinkart: the closing page could not be written to standard output\n");
  }
}

// A FIFO, a device or a folder where a drawing or the settings are looked for:
// nothing waits on it (a load asked for says it names no drawing), the demo
// passes it by, and the settings are used as at
// a first start without writing over it.
TEST(Faults, ThingsNamedLikeDrawingsOrSettingsThatAreNoFilesAreNotWaitedOn) {
  const ProgramRun first = RunThatSavedSong();
  const std::string plant =
      "rm plinka.cfg && mkfifo drawing/FIFO.pic plinka.cfg && ln -s /dev/zero drawing/ZERO.pic && mkdir "
      "drawing/DIR.pic && timeout 60 ";
  const ProgramRun loads = RunPlinkartAgain(
      first,
      {"--headless", "--keys", "F4 \"FIFO\" Enter wait:500 x F4 \"ZERO\" Enter wait:500 x wait:500 shot:zero.png Esc"},
      plant);
  ASSERT_EQ(loads.exit_code, 0) << loads.err;
  EXPECT_TRUE(MatchesGolden(Shot(loads, "zero.png"), "load-not-a-file"));
  EXPECT_EQ(loads.err,
            "plinkart: the settings in ./plinka.cfg cannot be read (not a plain file); the start values are used "
            "and the file is left as it is\n");
  EXPECT_EQ(fs::status(loads.folder / "plinka.cfg").type(), fs::file_type::fifo) << "the settings were not replaced";
  // Demo mode opens every stored picture in turn: past CHORDS comes DIR, FIFO, GARDEN.
  const ProgramRun demo = RunPlinkartAgain(loads, {"--headless", "--keys", "wait:90000 Esc"}, "timeout 60 ");
  EXPECT_EQ(demo.exit_code, 0) << demo.err;
}

// No drawing the program writes comes near a megabyte, nor its settings near
// 64 KB: larger files are refused by their size, without being read.
TEST(Faults, FilesTooLargeToBeDrawingsOrSettingsAreRefusedWithAMessage) {
  const ProgramRun first = RunThatSavedSong();
  const ProgramRun run = RunPlinkartAgain(
      first, {"--headless", "--keys", "F4 \"HUGE\" Enter wait:500 shot:huge.png x wait:500 shot:after.png Esc"},
      "truncate -s 50M drawing/HUGE.pic && truncate -s 100K plinka.cfg && ");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(MatchesGolden(Shot(run, "huge.png"), "load-too-large"));
  EXPECT_EQ(ColourAt(Shot(run, "after.png"), 20, 455), 0) << "the message is gone";
  EXPECT_EQ(run.err,
            "plinkart: the settings in ./plinka.cfg cannot be read (larger than 64 KB); the start values are used "
            "and the file is left as it is\n");
  EXPECT_EQ(fs::file_size(run.folder / "plinka.cfg"), 100 * 1024u);
}

// A drawing or settings file the user made read-only stays as it is; a
// writable one that is replaced keeps its permissions.
TEST(Faults, ReadOnlyFilesAreNeverReplacedAndReplacedFilesKeepTheirMode) {
  const ProgramRun first = RunThatSavedSong();
  fs::copy_file(first.folder / "drawing/song.pic", first.folder / "drawing/KEEP.pic");
  const std::string keep = FileLeft(first, "drawing/KEEP.pic");
  const std::string settings = FileLeft(first, "plinka.cfg");
  const ProgramRun run = RunPlinkartAgain(
      first,
      {"--headless", "--keys",
       "d Down F3 \"KEEP\" Enter y wait:500 shot:keep.png x "
       "F3 \"song\" Enter y wait:500 Shift-F7 wait:500 Esc wait:500 Esc"},
      "chmod 777 drawing && chmod 666 drawing/song.pic && " + WithMode("444", "drawing/KEEP.pic plinka.cfg"));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(MatchesGolden(Shot(run, "keep.png"), "save-read-only-file"));
  EXPECT_EQ(FileLeft(run, "drawing/KEEP.pic"), keep);
  EXPECT_EQ(FileLeft(run, "plinka.cfg"), settings);
  // Start-up completes a settings file of two lines, and leaving the menu saves.
  const std::string refused = "plinkart: the settings could not be saved in ./plinka.cfg: Permission denied\n";
  EXPECT_EQ(run.err, refused + refused);
  const auto mode = [&](const char* name) { return fs::status(run.folder / name).permissions() & fs::perms::mask; };
  EXPECT_EQ(mode("drawing/KEEP.pic"), fs::perms(0444));
  EXPECT_EQ(mode("plinka.cfg"), fs::perms(0444));
  EXPECT_NE(FileLeft(run, "drawing/song.pic"), keep) << "the writable drawing was saved";
  EXPECT_EQ(mode("drawing/song.pic"), fs::perms(0666));
}

TEST(Faults, APrinterThatNeverReadsIsNotWaitedFor) {
  const ProgramRun first = RunThatSavedSong();
  const ProgramRun run =
      RunPlinkartAgain(first, {"--headless", "--printer", "printer", "--keys", "d p wait:500 shot:printer.png x Esc"},
                       "mkfifo printer && timeout 60 ");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(MatchesGolden(Shot(run, "printer.png"), "print-not-ready"));
}

// What the user wrote is quoted in a message only in part, with control bytes
// shown, so that a long line or an escape sequence cannot take the terminal over.
TEST(Faults, QuotedTextIsShortAndShowsItsControlBytes) {
  const std::string hostile = std::string("\x1b]2;owned\x07") + std::string(5000, 'x');
  const ProgramRun settings =
      RunPlinkart({"--headless", "--keys", "Esc"}, {{"plinka.cfg", DosLines({"TRUE", "TRUE", hostile})}});
  ASSERT_EQ(settings.exit_code, 0) << settings.err;
  EXPECT_EQ(settings.err, "plinkart: plinka.cfg line 3: \"\\x1B]2;owned\\x07" + std::string(30, 'x') +
                              "...\" is not a fill pattern 0..11; the default 0 is kept\n");
  const ProgramRun script = RunPlinkart({"--headless", "--keys-file", "keys.txt"},
                                        {{"keys.txt", std::string("Esc wait:5 K") + '\0' + "\x1b]2;x\x07" + hostile}});
  EXPECT_EQ(script.exit_code, 2);
  EXPECT_EQ(std::count(script.err.begin(), script.err.end(), '\n'), 1) << script.err;
  EXPECT_LT(script.err.size(), 200u) << script.err;
  EXPECT_EQ(script.err.find('\x1b'), std::string::npos) << script.err;
  EXPECT_NE(script.err.find("K\\x00\\x1B]2;x\\x07"), std::string::npos) << script.err;
}
