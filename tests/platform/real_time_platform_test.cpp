// The real-time platform's rules, with a host whose clock, events and sound
// queue the test drives: no screen, no device, no sleep. Each rule here is one
// the window and the page both rely on.
#include "platform/realtime/real_time_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>

#include "platform/midi/midi_port.h"
#include "platform/pc/click_hold.h"
#include "platform/raster/raster.h"

namespace {

constexpr double kFrameMs = 16;
constexpr double kMarginSeconds = 0.040;
constexpr int kPcmPerSecond = 48000;

// What the test scripts and what the host saw, kept outside the host, which
// the platform owns.
struct Script {
  double now_ms = 0;
  struct Event {
    double at_ms;
    std::function<void(HostInput&)> act;
  };
  std::deque<Event> events;  // in the order of their times
  bool sound = true;         // false: a sound that never starts
  double queued_seconds = 0;
  size_t samples_queued = 0;
  std::vector<double> opened_ms, rested_ms;
  bool resting = false;
  struct Shown {
    double at_ms;
    int first_row, end_row;
    bool whole;
  };
  std::vector<Shown> shown;

  void At(double at_ms, std::function<void(HostInput&)> act) { events.push_back({at_ms, std::move(act)}); }
  // Time passes: the device plays what is queued.
  void Advance(double ms) {
    queued_seconds = std::max(0.0, queued_seconds - ms / 1000);
    now_ms += ms;
  }
};

class ScriptedHost final : public RealTimeHost {
 public:
  explicit ScriptedHost(Script& script) : s_(script) {}

  double NowMs() override { return s_.now_ms; }
  void Pump(HostInput& input) override {
    while (!s_.events.empty() && s_.events.front().at_ms <= s_.now_ms) {
      const auto act = std::move(s_.events.front().act);
      s_.events.pop_front();
      act(input);
    }
  }
  bool Wait(int ms, HostInput&) override {
    if (!s_.events.empty() && s_.events.front().at_ms <= s_.now_ms + ms) {
      s_.Advance(std::max(0.0, s_.events.front().at_ms - s_.now_ms));
      return true;
    }
    s_.Advance(ms);
    return false;
  }
  const RealTimeSettings& Settings() const override { return settings_; }
  bool HasDisplay() const override { return true; }
  bool ShowRows(const Frame&, int first_row, int end_row, bool whole) override {
    s_.shown.push_back({s_.now_ms, first_row, end_row, whole});
    return true;
  }
  bool NeedsWhole() override { return false; }
  double FrameMs() const override { return kFrameMs; }
  void HideScreen() override {}
  void HideSystemPointerOverPicture() override {}
  std::optional<HandPointer> Hand() override { return HandPointer{}; }
  void ToggleFullscreen() override {}
  void Screenshot(const raster::Raster&) override {}
  std::string CapturePath(const std::string&) override { return ""; }
  double QueuedSeconds() override { return s_.sound ? s_.queued_seconds : -1; }
  void QueueSound(const std::vector<int16_t>& pcm) override {
    s_.queued_seconds += static_cast<double>(pcm.size()) / kPcmPerSecond;
    s_.samples_queued += pcm.size();
  }
  void OpenSound() override {
    if (s_.resting || s_.opened_ms.empty()) s_.opened_ms.push_back(s_.now_ms);
    s_.resting = false;
  }
  void RestSound() override {
    if (!s_.resting) s_.rested_ms.push_back(s_.now_ms);
    s_.resting = true;
  }
  TextSink& Console() override { return console_; }

 private:
  Script& s_;
  const RealTimeSettings settings_{50, kMarginSeconds, 0.020};
  StringSink console_;
};

struct Machine {
  Script script;
  raster::Raster screen;
  std::unique_ptr<Platform> pc;

  explicit Machine(const RealTimeOptions& options = {}) {
    screen.InitGraph(kVGA, 2);
    pc = MakeRealTimePlatform(std::make_unique<ScriptedHost>(script), options);
    pc->AttachScreen(&screen);
    pc->MouseReset();
  }
  // Polls an empty keyboard, as an idle program does, until the clock reaches ms.
  void IdleUntil(double ms) {
    while (script.now_ms < ms) pc->KeyWaiting();
  }
};

// A chord of the speaker's port levels lasting seconds (a square wave, so it sounds).
std::vector<uint8_t> Chord(double seconds) {
  std::vector<uint8_t> levels(static_cast<size_t>(seconds * kSpeakerLevelsPerSecond));
  for (size_t i = 0; i < levels.size(); ++i) levels[i] = (i / 200) % 2;
  return levels;
}

void Click(HostInput& input) { input.Press(0, Point{30, 40}); }

// A click is held from the program's first look at the buttons after it until
// the program has waited out the hold; time spent on a chord does not use the
// hold up; a click made while it was busy still counts, where it was made.
TEST(RealTimePlatform, AClickIsHeldUntilTheProgramHasWaitedItOut) {
  Machine m;
  m.script.At(50, Click);
  m.pc->SpeakerLevels(Chord(0.5));  // busy when the click comes
  MouseState mouse = m.pc->Mouse();
  EXPECT_TRUE(mouse.left);
  EXPECT_EQ(mouse.x, 30);
  EXPECT_EQ(mouse.y, 40);
  m.pc->SpeakerLevels(Chord(0.5));
  EXPECT_TRUE(m.pc->Mouse().left) << "a chord is no wait";
  m.pc->DelayMs(kClickHoldMs - 1);
  EXPECT_TRUE(m.pc->Mouse().left);
  m.pc->DelayMs(1);
  EXPECT_FALSE(m.pc->Mouse().left) << "waited out";
}

// A screen that did not read the buttons closes: what was clicked on it, and
// is still with the host, is dropped.
TEST(RealTimePlatform, ForgottenClicksAreNeverSeen) {
  Machine m;
  m.script.At(10, Click);
  m.script.At(20, Click);
  m.pc->DelayMs(15);  // the first is taken in, the second is still with the host
  m.script.Advance(10);
  m.pc->ForgetClicks();
  EXPECT_FALSE(m.pc->Mouse().left);
  m.script.Advance(1);
  m.script.At(m.script.now_ms, Click);
  EXPECT_TRUE(m.pc->Mouse().left) << "a click after the screen closed counts";
}

// Only the rows that changed are shown, at most once a frame; a change held
// back by the frame limit is shown by the idle wait once the frame is due.
TEST(RealTimePlatform, PresentsTheRowsThatChangedAtMostOnceAFrame) {
  Machine m;
  m.pc->KeyWaiting();
  ASSERT_EQ(m.script.shown.size(), 1u);
  EXPECT_TRUE(m.script.shown[0].whole) << "the first frame is whole";

  m.screen.PutPixel(5, 100, 15);
  m.screen.PutPixel(5, 102, 15);
  m.pc->KeyWaiting();
  EXPECT_EQ(m.script.shown.size(), 1u) << "a frame is not yet over";
  m.IdleUntil(m.script.now_ms + 1);
  ASSERT_EQ(m.script.shown.size(), 2u);
  const Script::Shown band = m.script.shown[1];
  EXPECT_FALSE(band.whole);
  EXPECT_EQ(band.first_row, 100);
  EXPECT_EQ(band.end_row, 103);
  EXPECT_GE(band.at_ms - m.script.shown[0].at_ms, kFrameMs);
  EXPECT_LT(band.at_ms - m.script.shown[0].at_ms, kFrameMs + 2) << "shown as soon as the frame allows";

  m.IdleUntil(m.script.now_ms + 500);
  EXPECT_EQ(m.script.shown.size(), 2u) << "an unchanged screen is not shown again";
}

// A chord returns when its sound is queued down to the margin, so the next
// follows without a gap; after the last, a tail of silence lets the sound die
// away; after a quiet while the device rests, and the next sound wakes it.
TEST(RealTimePlatform, ChordMarginTailRestAndWake) {
  Machine m;
  m.pc->SpeakerLevels(Chord(0.1));
  EXPECT_LE(m.script.queued_seconds, kMarginSeconds);
  EXPECT_GT(m.script.queued_seconds, kMarginSeconds - 0.006) << "returned within one wait slice of the margin";
  EXPECT_NEAR(m.script.now_ms, 100 - 1000 * kMarginSeconds, 6);

  m.IdleUntil(1000);
  const double tail_seconds = static_cast<double>(m.script.samples_queued) / kPcmPerSecond - 0.1;
  EXPECT_NEAR(tail_seconds, 0.250, 0.002) << "a quarter second of silence after the chord";
  EXPECT_TRUE(m.script.rested_ms.empty());
  m.IdleUntil(4000);
  ASSERT_EQ(m.script.rested_ms.size(), 1u);
  EXPECT_NEAR(m.script.rested_ms[0], 350 + 2000, 300) << "rests two seconds after the tail was heard";

  const size_t before = m.script.samples_queued;
  m.pc->SpeakerLevels(Chord(0.1));
  ASSERT_EQ(m.script.opened_ms.size(), 2u) << "the first sound opened the device; the one after the rest woke it";
  EXPECT_GT(m.script.samples_queued, before);
}

// Without sound (no device, or a browser that never starts it) the chords
// keep their time by the clock: ten of a tenth of a second take one second.
TEST(RealTimePlatform, ASoundThatNeverStartsKeepsTimeByTheClock) {
  Machine m;
  m.script.sound = false;
  for (int i = 0; i < 10; ++i) m.pc->SpeakerLevels(Chord(0.1));
  EXPECT_EQ(m.script.samples_queued, 0u);
  EXPECT_NEAR(m.script.now_ms, 1000 - 1000 * kMarginSeconds, 6);
}

// Closing the window mid-chord ends the run at once, not after the chord.
TEST(RealTimePlatform, ACloseMidChordEndsTheRunAtOnce) {
  Machine m;
  m.script.At(100, [](HostInput& input) { input.Close(); });
  EXPECT_THROW(m.pc->SpeakerLevels(Chord(2)), CloseRequested);
  EXPECT_LT(m.script.now_ms, 110);
}

}  // namespace

// A MIDI port with the ports the test lists, handing over what the test picks.
class ListedPort final : public MidiPort {
 public:
  std::vector<std::string> outputs{"synth", "drums"}, inputs{"keys"};
  std::deque<Pick> picks;

  std::vector<std::string> Outputs() override { return outputs; }
  std::vector<std::string> Inputs() override { return inputs; }
  bool ConnectOutput(const std::string& name) override { return Listed(outputs, name); }
  bool ConnectInput(const std::string& name) override { return Listed(inputs, name); }
  void Chord(const std::vector<int>&, double, double, bool) override {}
  void AllNotesOff() override {}
  std::optional<int> TakeNote() override { return std::nullopt; }
  std::optional<Pick> TakePick() override {
    if (picks.empty()) return std::nullopt;
    const Pick pick = picks.front();
    picks.pop_front();
    return pick;
  }

 private:
  static bool Listed(const std::vector<std::string>& ports, const std::string& name) {
    return name.empty() || std::find(ports.begin(), ports.end(), name) != ports.end();
  }
};

// The page's MIDI box picks a port outside the program's keys: it is used as
// the keys would use it, kept for the configuration, and the keys step on from it.
TEST(RealTimePlatform, APortPickedOutsideTheKeysIsUsedAndKeptAsTheKeysWouldBe) {
  const auto port = std::make_shared<ListedPort>();
  RealTimeOptions options;
  options.midi = port;
  Machine m(options);
  EXPECT_FALSE(m.pc->LiveMidiChanged());

  port->picks = {{true, "drums"}, {false, "keys"}};
  EXPECT_TRUE(m.pc->LiveMidiChanged());
  EXPECT_EQ(m.pc->LiveMidi()->output, "drums");
  EXPECT_EQ(m.pc->LiveMidi()->input, "keys");
  EXPECT_FALSE(m.pc->LiveMidiChanged());

  // Ctrl-F10: the port after the one picked, the last's being none.
  m.script.At(0, [](HostInput& input) { input.KeyDown("F10", KeyModifiers{false, true, false}); });
  m.pc->KeyWaiting();
  EXPECT_EQ(m.pc->LiveMidi()->output, "");

  port->picks = {{true, "unplugged"}};
  EXPECT_TRUE(m.pc->LiveMidiChanged());
  EXPECT_EQ(m.pc->LiveMidi()->output, "");
}
