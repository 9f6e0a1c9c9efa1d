#include "platform/files/pending_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace {

// The page's storage skips what a write leaves while under way: the name a
// pending file really has must read as temporary, a drawing's never.
TEST(PendingFileTest, KnowsItsOwnTemporaryNames) {
  ScratchFolder scratch;
  PendingFile pending("song.pic");
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    ++entries;
    EXPECT_TRUE(IsPendingTemporaryName(entry.path().filename().string())) << entry.path();
  }
  EXPECT_EQ(entries, 1);

  for (const char* name : {".song.pic.saving", ".plinka.cfg.a1B2c3"}) EXPECT_TRUE(IsPendingTemporaryName(name)) << name;
  for (const char* name : {"song.pic", ".song.pic", "..saving", "..a1B2c3", "song.pic.a1B2c3", ".song.pic.a1-2c3",
                           ".song.pic.a1B2c", ".song.pic.saving.pic", ""})
    EXPECT_FALSE(IsPendingTemporaryName(name)) << name;
}

}  // namespace
