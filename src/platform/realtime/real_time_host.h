// The host of a real-time machine: what alone touches SDL or the browser. It
// takes in events, sleeps, tells the time, puts rows of the picture on the
// screen and queues PCM on the sound device; the real-time platform
// (real_time_platform.h) and the speaker's time line keep every rule above it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc/picture_layout.h"
#include "platform/platform.h"
#include "platform/realtime/window_keys.h"

namespace raster {
class Raster;
}

// The numbers that differ from one host to the next, fixed for its life.
struct RealTimeSettings {
  // How long an idle key poll may sleep: the program runs this often while nothing happens.
  int idle_wait_ms;
  // A chord returns once its sound is queued down to this, so that the next
  // chord follows without a gap.
  double chord_margin_seconds;
  // Silence after a sound is added while less than this is queued, so that
  // the device never runs dry in a dying tail.
  double fill_below_seconds;
};

// What the host hands over as it takes in events.
class HostInput {
 public:
  virtual ~HostInput() = default;
  // A key went down or repeats (see WindowKeyboard::KeyDown), and the text it typed.
  virtual void KeyDown(const std::string& key, const KeyModifiers& modifiers) = 0;
  virtual void Text(const std::string& utf8) = 0;
  virtual void AltReleased() = 0;
  // A button (0 left, 1 middle, 2 right) went down at a pixel of the picture.
  virtual void Press(int button, Point picture_pixel) = 0;
  virtual void Close() = 0;  // the user closed the window
};

// The picture as presented: colour numbers, row by row, the palette that
// colours them, and where the driver's pointer is drawn over it (none while
// the program hides it: see driver_pointer.h).
struct Frame {
  int width = 0, height = 0;
  const std::vector<uint8_t>* pixels = nullptr;
  std::array<uint8_t, 16> palette{};
  std::optional<Point> pointer;
};

// The hand's pointer: where it is over the picture (none when it is not) and the buttons held.
struct HandPointer {
  std::optional<Point> over;
  bool held[3] = {};
};

class RealTimeHost {
 public:
  virtual ~RealTimeHost() = default;

  // Milliseconds of a steady clock.
  virtual double NowMs() = 0;
  // Takes in the events that came, handing them to input.
  virtual void Pump(HostInput& input) = 0;
  // Gives the processor back for up to ms milliseconds; an event ends that
  // at once (the caller pumps it). Whether one came.
  virtual bool Wait(int ms, HostInput& input) = 0;
  virtual const RealTimeSettings& Settings() const = 0;

  // Whether the user can see a screen at all: without one no key can come.
  virtual bool HasDisplay() const = 0;
  // Shows rows [first_row, end_row) of the frame (whole: all of it, and
  // what is around it). False when there is nothing to draw on yet: the
  // same rows are asked again later.
  virtual bool ShowRows(const Frame& frame, int first_row, int end_row, bool whole) = 0;
  // The screen must be drawn whole at the next present (it was resized or uncovered).
  virtual bool NeedsWhole() = 0;
  // How often at most the screen is presented.
  virtual double FrameMs() const = 0;
  // Graphics mode was left: the picture goes.
  virtual void HideScreen() = 0;
  // The system pointer shows around the picture but not over it: the driver
  // draws its own there. Asked at every present, as the hand moves.
  virtual void HideSystemPointerOverPicture() = 0;
  // The hand's pointer, in pixels of the picture shown (none before a picture is shown).
  virtual std::optional<HandPointer> Hand() = 0;
  // The program put the driver's pointer here; the host's follows where it may.
  virtual void PlacePointer(Point /*picture_pixel*/) {}

  // The keys the window keeps for itself.
  virtual void ToggleFullscreen() = 0;
  // Ctrl-F5, once the screen has been presented as it stands.
  virtual void Screenshot(const raster::Raster& screen) = 0;
  // Where a capture (Ctrl-F6 "wav", Ctrl-F7 "mid", Ctrl-F8 "mp4") is written ("" when it
  // cannot be), and what is done with it once it is complete.
  virtual std::string CapturePath(const std::string& extension) = 0;
  virtual void CaptureWritten(const std::string& /*path*/, const std::string& /*mime_type*/) {}

  // The sound device. Seconds of PCM queued and not yet heard; negative while
  // there is no sound (no device, or the browser has not allowed it yet):
  // the speaker's time line is then kept against the clock, silently.
  virtual double QueuedSeconds() = 0;
  virtual void QueueSound(const std::vector<int16_t>& pcm) = 0;
  // A sound is about to be queued: the device opens if it is closed.
  virtual void OpenSound() {}
  // Nothing has sounded for a while: the device may stop costing anything.
  virtual void RestSound() {}

  virtual TextSink& Console() = 0;
  // See Platform::Announce.
  virtual void Announce(const std::string& /*text*/, bool /*asking*/) {}
  virtual void ShowWords(const std::vector<std::string>& /*lines*/, bool /*choosing*/) {}
  // The run has ended.
  virtual void Finish() {}
};
