// The one seam between the program and the machine it runs on. Everything the
// program once took from the PC (BIOS keyboard, speaker and timer, display
// adapter, mouse driver, clock, text console) is reached through Platform.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_sink.h"

namespace raster {
class Raster;
}

// Display adapters, numbered as the PC's graphics library numbers them.
enum Adapter : int {
  // clang-format off
  kNoAdapter = 0, kCGA = 1, kMCGA = 2, kEGA = 3, kEGA64 = 4, kEGAMono = 5,
  kIBM8514 = 6, kHercMono = 7, kATT400 = 8, kVGA = 9, kPC3270 = 10,
  // clang-format on
};

// What the machine's display answers when the program looks for an adapter.
struct AdapterAnswer {
  int adapter = kVGA;
  bool low_resolution = false;  // an EGA that runs in its 640 x 200 mode
};

// Live MIDI: the port the chords go out to and the one notes come in from
// ("": none), and how they are sent.
struct MidiSettings {
  std::string output, input;
  bool channel_per_player = false;  // player n on channel n (1..5), else all on channel 1
  bool speaker_muted = false;       // the speaker is silent, the MIDI plays
  bool operator==(const MidiSettings& other) const {
    return output == other.output && input == other.input && channel_per_player == other.channel_per_player &&
           speaker_muted == other.speaker_muted;
  }
};

// A note played on a MIDI keyboard, as the editor's note keys name it: the
// pitch class 1..12 (1: A) in octave 0..4.
struct KeyboardNote {
  int pitch_class = 1, octave = 0;
};

struct MouseState {
  int x = 0, y = 0;
  bool left = false, middle = false, right = false;
};

// Thrown out of any platform call that waits, when the user closes the window
// or a headless key script is used up: the program unwinds to its shut-down.
struct CloseRequested {};

// The emulated machine runs this many speaker-loop iterations per second; each
// iteration writes the speaker port five times.
constexpr int kLoopsPerSecond = 40160;
constexpr int kSpeakerLevelsPerSecond = 5 * kLoopsPerSecond;

// The time of day of the real clock, in whole seconds since local midnight:
// SecondsOfDay of the platforms whose time is real.
int LocalSecondsOfDay();

class Platform {
 public:
  virtual ~Platform() = default;

  // Display. The platform presents the attached screen before every wait.
  virtual AdapterAnswer DetectAdapter() = 0;
  virtual void AttachScreen(const raster::Raster* screen) = 0;
  // Called just before graphics mode is left, while the last screen still stands.
  virtual void LeavingGraphics() {}

  // BIOS keyboard: a test whether a key is waiting, and a blocking read of one
  // byte (a character, or 0 announcing that the next read is a scan code).
  virtual bool KeyWaiting() = 0;
  virtual uint8_t ReadKeyByte() = 0;

  // Time: the time of day in whole seconds since midnight, and a delay.
  virtual int SecondsOfDay() = 0;
  virtual void DelayMs(int ms) = 0;

  // Speaker. SpeakerLevels sounds a run of port levels (0 or 1, at
  // kSpeakerLevelsPerSecond) and returns when it has sounded. SpeakerTone starts
  // the timer-driven tone generator, which sounds until SpeakerOff. A chord
  // already sounded is heard to its end.
  virtual void SpeakerLevels(const std::vector<uint8_t>& levels) = 0;
  // Called just before SpeakerLevels with the notes those levels sound, for a
  // record of the music: the MIDI note (69: A, 440 Hz) of each voice, 0 for a
  // silent one.
  virtual void SoundingNotes(const std::vector<int>& /*midi_notes*/) {}
  virtual void SpeakerTone(int frequency_hz) = 0;
  virtual void SpeakerOff() = 0;

  // Mouse driver (see mouse_driver.h). Positions are pixels of the emulated
  // screen, whatever the size of the window that shows it.
  virtual bool MousePresent() = 0;
  virtual MouseState Mouse() = 0;  // the pointer and the buttons held now
  // A machine without a mouse driver ignores these.
  virtual void MouseReset() {}
  virtual void MouseShow() {}
  virtual void MouseHide() {}
  virtual void MouseSetPosition(int /*x*/, int /*y*/) {}
  virtual void MouseSetXRange(int /*low*/, int /*high*/) {}
  virtual void MouseSetYRange(int /*low*/, int /*high*/) {}
  // A screen that never reads the buttons (help, a question, a menu of keys)
  // closes: the clicks made while it stood, held for the program's next read
  // of the buttons, are dropped, as its keys are flushed.
  virtual void ForgetClicks() {}

  // The seed of the random generator: fixed by the user, else from the clock.
  virtual uint32_t RandomSeed() = 0;

  // The text screen that is left when graphics mode ends.
  virtual TextSink& Console() = 0;

  // Words the program puts before its user, for a screen reader (code page
  // 437): the status line, or a question; asking: the program waits for the
  // typed answer to text, until the next call. A machine without a reader
  // ignores them.
  virtual void Announce(const std::string& /*text*/, bool /*asking*/) {}
  // The words of a whole screen the program shows (code page 437), for a
  // reader and for a page that draws the picture too small to read: a help
  // page, one line each, or (choosing) the names a chooser lists, one each,
  // which the page offers to pick. Empty: that screen has closed.
  virtual void ShowWords(const std::vector<std::string>& /*lines*/, bool /*choosing*/) {}

  // Live MIDI. A machine without it has no settings and no notes. Settings
  // from the configuration are taken where the command line named nothing.
  virtual std::optional<MidiSettings> LiveMidi() { return std::nullopt; }
  virtual void RestoreLiveMidi(const MidiSettings& /*settings*/) {}
  // Whether the user changed the settings at run time since the last call.
  virtual bool LiveMidiChanged() { return false; }
  virtual std::optional<KeyboardNote> TakeKeyboardNote() { return std::nullopt; }

  // Ends the run: recordings of the sound are written out and closed. Throws
  // std::runtime_error, naming the file and the reason, when one cannot be.
  virtual void Finish() {}
};
