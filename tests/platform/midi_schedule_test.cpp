/*
 * Checks MidiSchedule, which turns timed chords into note-on and note-off messages that TakeDue
 * hands out or Release cuts short, together with NoteOnOf and the port lookup FindPort. Only
 * message bytes are compared, except where a time stamp is the point.
 */
#include "platform/midi/midi_schedule.h"

#include <gtest/gtest.h>

#include "platform/midi/midi_port.h"

namespace {

using Bytes = std::array<uint8_t, 3>;

// Drops each message's time so that the order and bytes alone are compared.
std::vector<Bytes> BytesOf(const std::vector<TimedMessage>& messages) {
  std::vector<Bytes> bytes;
  for (const TimedMessage& message : messages) bytes.push_back(message.bytes);
  return bytes;
}

TEST(MidiSchedule, EachPlayerOnItsChannelAndANoteLetGoBeforeTheNextStarts) {
  MidiSchedule schedule;
  // With true, each place in the chord has its own channel and a 0 is a rest that sends nothing on
  // channel 1; each note-on has velocity 96.
  schedule.Chord({60, 0, 64}, 1000, 250, true);
  schedule.Chord({60, 67}, 1250, 250, true);
  EXPECT_EQ(schedule.NextAt(), 1000);
  EXPECT_TRUE(schedule.TakeDue(999.9).empty());
  EXPECT_EQ(BytesOf(schedule.TakeDue(1000)), (std::vector<Bytes>{{0x90, 60, 96}, {0x92, 64, 96}}));
  // At 1250 the first chord's note-offs come before the second chord's note-ons, so note 60 on
  // channel 0 is let go and then struck again.
  EXPECT_EQ(BytesOf(schedule.TakeDue(1250)),
            (std::vector<Bytes>{{0x80, 60, 0}, {0x82, 64, 0}, {0x90, 60, 96}, {0x91, 67, 96}}));
  EXPECT_EQ(BytesOf(schedule.TakeDue(2000)), (std::vector<Bytes>{{0x80, 60, 0}, {0x81, 67, 0}}));
  EXPECT_EQ(schedule.NextAt(), std::nullopt);
}

// Two voices on one note of one channel would let it go at the first end.
TEST(MidiSchedule, OneChannelSendsASharedNoteOnceAndLetsItGoAtTheLastEnd) {
  MidiSchedule schedule;
  // With false every voice is on channel 0: the doubled 60 starts once, 62 ends at 100, and 60
  // ends at 190, the end of the chord that starts at 90.
  schedule.Chord({60, 60, 62}, 0, 100, false);
  schedule.Chord({60}, 90, 100, false);  // overlaps: a chord heard a little early
  EXPECT_EQ(BytesOf(schedule.TakeDue(95)), (std::vector<Bytes>{{0x90, 60, 96}, {0x90, 62, 96}}));
  EXPECT_EQ(BytesOf(schedule.TakeDue(150)), (std::vector<Bytes>{{0x80, 62, 0}}));
  EXPECT_EQ(BytesOf(schedule.TakeDue(190)), (std::vector<Bytes>{{0x80, 60, 0}}));
}

TEST(MidiSchedule, ReleaseLetsGoWhatSoundsAndDropsWhatWaits) {
  MidiSchedule schedule;
  schedule.Chord({60, 64}, 0, 100, true);
  schedule.Chord({70}, 100, 100, true);
  schedule.TakeDue(50);
  // The note-offs are stamped with the release time, 60, and the chord waiting at 100 is dropped,
  // so nothing is due afterwards.
  const std::vector<TimedMessage> offs = schedule.Release(60);
  EXPECT_EQ(BytesOf(offs), (std::vector<Bytes>{{0x80, 60, 0}, {0x81, 64, 0}}));
  EXPECT_EQ(offs.front().at_ms, 60);
  EXPECT_TRUE(schedule.TakeDue(1000).empty());
  EXPECT_TRUE(schedule.Release(1000).empty());
}

TEST(MidiSchedule, OnlyAWholeNoteOnIsANote) {
  const struct {
    std::vector<uint8_t> message;
    std::optional<int> note;
  } cases[] = {
      // clang-format off
      {{0x90, 60, 100}, 60},     {{0x9F, 21, 1}, 21},      {{0x90, 60, 0}, std::nullopt},
      {{0x80, 60, 64}, std::nullopt},   {{0xB0, 64, 127}, std::nullopt},  // the sustain pedal
      {{0x90, 60}, std::nullopt},       {{60, 100}, std::nullopt},        // cut off; running status
      {{0xF0, 0x7E, 0xF7}, std::nullopt}, {{0x90, 0x80, 100}, std::nullopt}, {{}, std::nullopt},
      {{0x90, 60, 100, 0}, std::nullopt},
      // clang-format on
  };
  // Only three bytes count: a 0x9n status on any channel, both data bytes below 0x80 and a
  // velocity above zero.
  for (const auto& c : cases) EXPECT_EQ(NoteOnOf(c.message), c.note) << c.message.size();
}

TEST(MidiPort, ANameFindsItsPortWholeOrAsTheOnlyOneHoldingIt) {
  const std::vector<std::string> ports = {"synth:in", "Synth Pro:midi_in", "daw:in"};
  const struct {
    std::string wanted, found;
  } cases[] = {
      {"synth:in", "synth:in"}, {"pro", "Synth Pro:midi_in"}, {"DAW", "daw:in"}, {"synth", ""}, {"piano", ""},
  };
  for (const auto& c : cases) {
    std::string why;
    // "synth" is held by two ports, so it finds none and must say why; a match is either exact or
    // a case-blind part held by exactly one port.
    EXPECT_EQ(FindPort(ports, c.wanted, why), c.found) << c.wanted;
    EXPECT_EQ(why.empty(), !c.found.empty()) << c.wanted;
  }
}

}  // namespace
