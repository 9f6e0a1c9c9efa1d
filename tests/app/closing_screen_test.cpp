#include "app/closing_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text_sink.h"

// The terminal's closing page points to the copy's README and command line; a
// web page's has neither, nor a printer, and writes a paragraph a line for
// the page to break where its width ends.
TEST(ClosingScreen, APageSpeaksOnlyOfWhatAPageHas) {
  for (const bool in_page : {false, true}) {
    StringSink out;
    ASSERT_TRUE(ShowClosingScreen(out, in_page));
    const std::string text = out.Text();
    EXPECT_NE(text.find("PLINKART 1.0"), std::string::npos);
    EXPECT_NE(text.find("Thank you for drawing music with Plinkart."), std::string::npos);
    for (const char* word : {"README", "--help", "print"})
      EXPECT_EQ(text.find(word) != std::string::npos, !in_page) << word << (in_page ? " in a page" : " on a terminal");
    if (in_page) { EXPECT_NE(text.find("help pages (F1). Draw a song"), std::string::npos) << "one paragraph a line"; }
  }
}
