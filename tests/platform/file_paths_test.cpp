/*
 * Checks the string path helpers against std::filesystem on a fixed list of paths, then the disk
 * queries and the case-blind lookup on files made inside a ScratchFolder, and last the splitting
 * of file text into lines. Each disk test makes its folders, files and symlinks by relative name
 * before it asks anything.
 */
#include "platform/files/file_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/pc/dos_files.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The plain string paths stand in for std::filesystem's: every message that
// names a file must read as it did.
TEST(FilePathsTest, AgreeWithTheLibrarysPaths) {
  // clang-format off
  const char* const kPaths[] = {"plinka.cfg", "./plinka.cfg", "drawing/song.pic", "/usr/share/plinkart",
                                "/plinka.cfg", "a//b", "drawing/", "/", ""};
  // Each path is copied into a std::string so that empty() and back() can guard the FolderOf
  // check; the empty path still goes through every other comparison.
  for (const std::string path : kPaths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(FileNameOf(path), fs::path(path).filename().string());
    const fs::path place(path);
    // FolderOf is compared only for non-empty paths without a trailing slash; where the library
    // finds no parent, as for plinka.cfg, the expected folder is ".".
    if (!path.empty() && path.back() != '/') {
      EXPECT_EQ(FolderOf(path), place.has_parent_path() ? place.parent_path().string() : ".");
      // clang-format on
    }
    // Iterating a path yields the root "/" and, for "drawing/", a trailing empty element; both are
    // dropped, so "/usr/share/plinkart" must split into usr, share, plinkart and "a//b" into a, b.
    std::vector<std::string> parts;
    for (const fs::path& part : place)
      if (!part.empty() && part != "/") parts.push_back(part.string());
    EXPECT_EQ(PathParts(path), parts);
    // JoinPath must match operator/, where "/abs" replaces the base and an empty name leaves the
    // base with a trailing separator.
    for (const std::string name : {"song.pic", "help/x.hlp", "/abs", ""})
      EXPECT_EQ(JoinPath(path, name), (place / name).string()) << name;
  }
}

// A symlink is followed: "link" is an existing plain file, a dangling one is nothing, and so is a
// path that goes through a file.
TEST(FilePathsTest, AskTheDisk) {
  ScratchFolder scratch;
  fs::create_directory("folder");
  WriteFileText("folder/song.pic", "x");
  fs::create_symlink("folder/song.pic", "link");
  fs::create_symlink("nowhere", "dangling");
  // clang-format off
  struct Case { const char* path; bool exists, folder, plain; };
  // clang-format on
  for (const Case& c : {Case{"folder", true, true, false}, Case{"folder/song.pic", true, false, true},
                        Case{"link", true, false, true}, Case{"dangling", false, false, false},
                        Case{"missing", false, false, false}, Case{"folder/song.pic/x", false, false, false}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Exists(c.path), c.exists);
    EXPECT_EQ(IsFolder(c.path), c.folder);
    EXPECT_EQ(IsPlainFile(c.path), c.plain);
  }
  EXPECT_EQ(FolderEntries("folder"), std::vector<std::string>{"song.pic"});
  EXPECT_TRUE(FolderEntries("missing").empty());
}

// Each part matches without case, but an exact spelling wins among entries that differ only in
// case; the result keeps the base as given, so "." yields "./Help/...".
TEST(FilePathsTest, FindWithoutCaseMatchesEachPartAnyCase) {
  ScratchFolder scratch;
  fs::create_directories("Help/Deep");
  WriteFileText("Help/Deep/Page.HLP", "x");
  WriteFileText("Help/page.hlp", "lower");
  WriteFileText("Help/PAGE.hlp", "upper");
  // clang-format off
  struct Case { const char* base; const char* relative; std::optional<std::string> found; };
  // clang-format on
  for (const Case& c : {Case{".", "help/deep/page.hlp", "./Help/Deep/Page.HLP"},
                        Case{".", "Help/PAGE.hlp", "./Help/PAGE.hlp"},  // an exact match first
                        Case{".", "HELP/page.hlp", "./Help/page.hlp"}, Case{"Help", "deep", "Help/Deep"},
                        Case{".", "help//deep", "./Help/Deep"}, Case{".", "help/none.hlp", std::nullopt},
                        Case{"missing", "page.hlp", std::nullopt}, Case{"Help", "", "Help"}}) {
    SCOPED_TRACE(std::string(c.base) + " " + c.relative);
    EXPECT_EQ(FindWithoutCase(c.base, c.relative), c.found);
  }
}

// One \r is dropped only where it comes just before \n, a final newline adds no empty line, and
// the length-given string keeps its NUL inside the line.
TEST(FilePathsTest, PlainLinesAsAFileHoldsThem) {
  // clang-format off
  struct Case { std::string text; std::vector<std::string> lines; };
  for (const Case& c : {Case{"", {}}, Case{"a\r\nb\r\n", {"a", "b"}}, Case{"a\nb", {"a", "b"}},
                        Case{"\n\r\n", {"", ""}}, Case{"a\r\r\n", {"a\r"}}, Case{std::string("a\0b\n", 4), {std::string("a\0b", 3)}}}) {
    // clang-format on
    EXPECT_EQ(PlainLines(c.text), c.lines) << testing::PrintToString(c.text);
  }
}

}  // namespace
