#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& script) {
  std::vector<uint8_t> bytes;
  for (const ScriptEvent& event : ParseKeyScript(script))
    bytes.insert(bytes.end(), event.bytes.begin(), event.bytes.end());
  return bytes;
}

}  // namespace

TEST(KeyScript, TokensBecomeThePcBytes) {
  using B = std::vector<uint8_t>;
  EXPECT_EQ(Bytes("Esc enter TAB backspace Space"), (B{27, 13, 9, 8, 32}));
  EXPECT_EQ(Bytes("F1 f12 Shift-F1 Ctrl-F10 Alt-F11"), (B{0, 59, 0, 134, 0, 84, 0, 103, 0, 139}));
  EXPECT_EQ(Bytes("Ctrl-PgUp Ctrl-Home Ins Del"), (B{0, 132, 0, 119, 0, 82, 0, 83}));
  EXPECT_EQ(Bytes("d 5 + # a comment\n="), (B{'d', '5', '+', '='}));
  EXPECT_EQ(Bytes("\"a b\\\"\\\\\""), (B{'a', ' ', 'b', '"', '\\'}));
  EXPECT_EQ(Bytes("\"\""), B{});
}

TEST(KeyScript, WaitsAddUpForLaterTokens) {
  const auto events = ParseKeyScript("a wait:100 b click:3,4 wait:50 shot:x.png move:1,2");
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].at_ms, 0);
  EXPECT_EQ(events[1].at_ms, 100);
  EXPECT_EQ(events[2].kind, ScriptEvent::kClick);
  EXPECT_EQ(events[2].x, 3);
  EXPECT_EQ(events[2].y, 4);
  EXPECT_EQ(events[3].kind, ScriptEvent::kShot);
  EXPECT_EQ(events[3].file, "x.png");
  EXPECT_EQ(events[3].at_ms, 150);
  EXPECT_EQ(events[4].kind, ScriptEvent::kMove);
}

TEST(KeyScript, BadTokensAreNamedWithTheirPlace) {
  // clang-format off
  const struct { const char* script; const char* expected; } cases[] = {
      // clang-format on
      {"Esc\n  Bogus", "line 2, column 3: token 'Bogus'"},
      {"wait:abc", "token 'wait:abc'"},
      {"wait:-5", "token 'wait:-5'"},
      {"click:1", "token 'click:1'"},
      {"move:1,y", "token 'move:1,y'"},
      {"shot:", "token 'shot:'"},
      {"a \"open", "column 3"},
      {"ab", "token 'ab'"},
  };
  for (const auto& c : cases) {
    try {
      ParseKeyScript(c.script);
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const KeyScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST(HeadlessKeyboard, KeysArriveOnTheSimulatedTimeLine) {
  HeadlessMachine machine("a wait:20 b");
  Platform& pc = machine.platform;
  EXPECT_TRUE(pc.KeyWaiting());
  EXPECT_EQ(pc.ReadKeyByte(), 'a');
  int polls = 0;
  // An idle poll lets a millisecond pass. Ten in a row with nothing else done
  // are a wait: the tenth goes straight to the millisecond before the key, and
  // the next meets it.
  while (!pc.KeyWaiting()) ++polls;
  EXPECT_EQ(polls, 10);
  EXPECT_EQ(machine.platform.NowTicks(), 20 * HeadlessPlatform::kTicksPerSecond / 1000);
  EXPECT_EQ(pc.ReadKeyByte(), 'b');
  EXPECT_THROW(pc.KeyWaiting(), CloseRequested);
}

// Idle polls cost nothing per simulated millisecond, yet a program sees every
// change it could have seen polling a millisecond at a time: each second of
// the time of day it reads, and a pace it keeps with delays.
TEST(HeadlessKeyboard, IdlePollsSkipOnlyWhatCannotBeSeen) {
  constexpr int64_t kTicksPerMs = HeadlessPlatform::kTicksPerSecond / 1000;
  {
    HeadlessMachine machine("wait:600000 a");  // ten minutes
    int polls = 0;
    while (!machine.platform.KeyWaiting()) ++polls;
    EXPECT_EQ(polls, 10);
    EXPECT_EQ(machine.platform.NowTicks(), 600000 * kTicksPerMs);
  }
  {
    HeadlessMachine machine("wait:10500 a");
    HeadlessPlatform& pc = machine.platform;
    int seconds_seen = 0, last = pc.SecondsOfDay();
    while (!pc.KeyWaiting()) {
      const int now = pc.SecondsOfDay();
      seconds_seen += now != last;
      last = now;
    }
    EXPECT_EQ(seconds_seen, 10);
    EXPECT_EQ(pc.NowTicks(), 10500 * kTicksPerMs);
  }
  {
    HeadlessMachine machine("wait:50 a");
    int passes = 0;
    while (!machine.platform.KeyWaiting()) machine.platform.DelayMs(7), ++passes;
    EXPECT_EQ(passes, 7) << "a poll and 7 ms a pass";
    EXPECT_EQ(machine.platform.NowTicks(), 56 * kTicksPerMs) << "the key came during the seventh delay";
  }
}

TEST(HeadlessKeyboard, BlockingReadWaitsForTheNextKey) {
  HeadlessMachine machine("wait:1500 z");
  EXPECT_EQ(machine.platform.ReadKeyByte(), 'z');
  EXPECT_EQ(machine.platform.NowTicks(), 1500 * HeadlessPlatform::kTicksPerSecond / 1000);
  EXPECT_THROW(machine.platform.ReadKeyByte(), CloseRequested);
}

// The click is held from the program's first read until it has waited the
// hold out: a chord in between (drawing a cell, then sounding its note) does
// not use it up.
TEST(HeadlessMouse, ClickHoldsTheButtonThroughTheProgramsWaits) {
  HeadlessOptions options;
  options.mouse = true;
  HeadlessMachine machine("click:30,40 wait:500 x", options);
  Platform& pc = machine.platform;
  EXPECT_TRUE(pc.MousePresent());
  MouseState mouse = pc.Mouse();
  EXPECT_EQ(mouse.x, 30);
  EXPECT_EQ(mouse.y, 40);
  EXPECT_TRUE(mouse.left);
  pc.SpeakerLevels(std::vector<uint8_t>(kSpeakerLevelsPerSecond / 2, 1));
  EXPECT_TRUE(pc.Mouse().left);
  pc.DelayMs(kClickHoldMs - 1);
  EXPECT_TRUE(pc.Mouse().left);
  pc.DelayMs(1);
  EXPECT_FALSE(pc.Mouse().left);
}

// A program busy for a second reads the buttons only afterwards: each click
// made meanwhile is still reported, at its own place, one after the other.
TEST(HeadlessMouse, ClicksWaitForTheProgramToReadThem) {
  HeadlessOptions options;
  options.mouse = true;
  HeadlessMachine machine("click:30,40 wait:10 click:50,60 wait:2000 x", options);
  Platform& pc = machine.platform;
  pc.DelayMs(1000);
  MouseState mouse = pc.Mouse();
  EXPECT_TRUE(mouse.left);
  EXPECT_EQ(mouse.x, 30);
  pc.DelayMs(kClickHoldMs);
  mouse = pc.Mouse();
  EXPECT_TRUE(mouse.left);
  EXPECT_EQ(mouse.x, 50);
  EXPECT_EQ(mouse.y, 60);
  pc.DelayMs(kClickHoldMs);
  EXPECT_FALSE(pc.Mouse().left);
}
