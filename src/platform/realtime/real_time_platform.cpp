#include "platform/realtime/real_time_platform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/media/video_capture.h"
#include "platform/midi/midi_port.h"
#include "platform/pc/click_hold.h"
#include "platform/pc/driver_pointer.h"
#include "platform/pc/mouse_driver.h"
#include "platform/raster/raster.h"
#include "platform/realtime/speaker_time_line.h"

namespace {

// Longest sleep inside a wait, so that presenting and the speaker's time line keep up.
constexpr int kWaitSliceMs = 5;
// A chord heard within this of where the last one ended follows it on the
// time line: the queue, taken by the device a buffer at a time, looks up to a
// buffer shorter than it sounds, and two chords must neither part nor overlap.
constexpr double kChordJoinMs = 15;
// The grid's note 1 (an A, pitch class 1 of octave 0) sounds as MIDI note 21.
constexpr int kMidiNoteOfGridNote0 = 20;
constexpr int kOctaves = 5;

// The next of the ports after current, or none after the last.
std::string NextPort(const std::vector<std::string>& ports, const std::string& current) {
  const auto at = std::find(ports.begin(), ports.end(), current);
  if (at == ports.end()) return ports.empty() ? "" : ports.front();
  return at + 1 == ports.end() ? "" : *(at + 1);
}

std::string PortText(const std::string& port) { return port.empty() ? "none" : port; }

class RealTimePlatform final : public Platform, private HostInput {
 public:
  RealTimePlatform(std::unique_ptr<RealTimeHost> host, const RealTimeOptions& options)
      : host_(std::move(host)), options_(options), speaker_(*host_) {
    if (!options_.midi_out_path.empty()) speaker_.StartMidiOut(options_.midi_out_path);
    speaker_.SetMuted(midi_.speaker_muted);
    if (MidiPort* port = options_.midi.get()) {
      if (!midi_.output.empty() && !port->ConnectOutput(midi_.output)) midi_.output.clear();
      if (!midi_.input.empty() && !port->ConnectInput(midi_.input)) midi_.input.clear();
    }
  }

  AdapterAnswer DetectAdapter() override {
    if (!host_->HasDisplay()) return AdapterAnswer{kNoAdapter, false};
    return options_.adapter;
  }

  void AttachScreen(const raster::Raster* screen) override { screen_ = screen; }

  // The text screen comes back: the picture goes.
  void LeavingGraphics() override { HideScreen(); }

  bool KeyWaiting() override {
    // Back-to-back polls mean the program is idle: give the processor back
    // until something happens. The first poll after a wait (a chord, a
    // delay) returns at once, so that the next chord follows without a gap.
    const bool idle = !waited_since_poll_;
    waited_since_poll_ = false;
    Pump();
    if (keyboard_.KeyWaiting()) return true;
    Present();
    if (idle) {
      IdleWait();
      Pump();
    }
    return keyboard_.KeyWaiting();
  }

  uint8_t ReadKeyByte() override {
    for (;;) {
      Pump();
      if (keyboard_.KeyWaiting()) return keyboard_.ReadKeyByte();
      // Without a display no key can ever come.
      if (!host_->HasDisplay()) throw CloseRequested{};
      Present();
      waited_since_poll_ = true;
      IdleWait();
    }
  }

  int SecondsOfDay() override { return LocalSecondsOfDay(); }

  void DelayMs(int ms) override {
    double end = host_->NowMs() + std::max(ms, 0);
    if (tone_hz_ > 0 && ms > 0) {
      // The tone is heard after what is queued before it, and whole.
      end += 1000 * speaker_.QueuedSeconds();
      speaker_.Tone(tone_hz_, ms);
    }
    WaitUntil([&] { return (end - host_->NowMs()) / 1000; });
    clicks_.Waited(ms);
  }

  void SpeakerLevels(const std::vector<uint8_t>& levels) override {
    tone_hz_ = 0;  // the synthesiser's port writes close the timer's gate
    if (levels.empty()) return;
    const double ahead = speaker_.QueuedSeconds();
    SendChord(levels.size(), ahead);
    speaker_.Levels(levels, sounding_notes_);
    sounding_notes_.clear();
    // Wait for the queue to drain to the margin; never much longer than the
    // sound takes at its nominal rate, should the device stall or run slow.
    const double chord_seconds = static_cast<double>(levels.size()) / kSpeakerLevelsPerSecond;
    const double give_up_ms = host_->NowMs() + 1000 * (ahead + chord_seconds + 0.1);
    // No silence is fed while the chord drains: a late wake-up must not put
    // a gap between this chord and the next.
    WaitUntil(
        [&] {
          return std::min(speaker_.QueuedSeconds() - host_->Settings().chord_margin_seconds,
                          (give_up_ms - host_->NowMs()) / 1000);
        },
        false);
  }

  void SoundingNotes(const std::vector<int>& midi_notes) override { sounding_notes_ = midi_notes; }
  void SpeakerTone(int frequency_hz) override { tone_hz_ = std::max(frequency_hz, 0); }
  // What is queued was reported as sounded and is heard to its end; the silence
  // after it lets the filters ring out, so stopping fades and never clicks.
  void SpeakerOff() override { tone_hz_ = 0; }

  bool MousePresent() override { return options_.mouse; }

  // Cheap: the program reads the mouse on every pass and around every cell it
  // draws. Events are taken in at most once a millisecond here, and nothing waits.
  MouseState Mouse() override {
    if (host_->NowMs() - last_pump_ms_ >= 1) Pump();
    ReadPointer();
    return mouse_.Status();
  }

  void MouseReset() override {
    const bool graphics = screen_ != nullptr && screen_->Active();
    mouse_.Reset(graphics ? screen_->Width() - 1 : 639, graphics ? screen_->Height() - 1 : 479);
    // The hand's pointer counts from here on, not from before the reset.
    pointer_known_ = false;
  }
  void MouseShow() override { mouse_.Show(); }
  void MouseHide() override { mouse_.Hide(); }
  void MouseSetXRange(int low, int high) override { mouse_.SetXRange(low, high); }
  void MouseSetYRange(int low, int high) override { mouse_.SetYRange(low, high); }
  void ForgetClicks() override {
    Pump();  // clicks the host has and has not handed over yet go too
    clicks_.Forget();
  }
  void MouseSetPosition(int x, int y) override {
    mouse_.SetPosition(x, y);
    const MouseState placed = mouse_.Status();
    if (!shown_pixels_.empty()) host_->PlacePointer(Point{placed.x, placed.y});
  }

  uint32_t RandomSeed() override {
    seed_ = options_.seed ? *options_.seed
                          : static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return *seed_;
  }

  TextSink& Console() override { return host_->Console(); }
  void Announce(const std::string& text, bool asking) override { host_->Announce(text, asking); }
  void ShowWords(const std::vector<std::string>& lines, bool choosing) override { host_->ShowWords(lines, choosing); }

  std::optional<MidiSettings> LiveMidi() override {
    if (!options_.midi) return std::nullopt;
    return midi_;
  }

  void RestoreLiveMidi(const MidiSettings& settings) override {
    MidiPort* const port = options_.midi.get();
    if (port == nullptr) return;
    if (!options_.midi_output_given && settings.output != midi_.output)
      midi_.output = port->ConnectOutput(settings.output) ? settings.output : "";
    if (!options_.midi_input_given && settings.input != midi_.input)
      midi_.input = port->ConnectInput(settings.input) ? settings.input : "";
    if (!options_.midi_channels_given) midi_.channel_per_player = settings.channel_per_player;
  }

  bool LiveMidiChanged() override {
    if (MidiPort* const port = options_.midi.get())
      while (const std::optional<MidiPort::Pick> pick = port->TakePick()) UsePort(*port, pick->output, pick->name);
    return std::exchange(midi_changed_, false);
  }

  // A keyboard's note as the note keys name it, in the nearest of the grid's octaves.
  std::optional<KeyboardNote> TakeKeyboardNote() override {
    if (!options_.midi) return std::nullopt;
    const std::optional<int> midi_note = options_.midi->TakeNote();
    if (!midi_note) return std::nullopt;
    const int from_a = *midi_note - kMidiNoteOfGridNote0 - 1;
    const int pitch_class = (from_a % 12 + 12) % 12;
    const int octave = std::clamp((from_a - pitch_class) / 12, 0, kOctaves - 1);
    return KeyboardNote{pitch_class + 1, octave};
  }

  void Finish() override {
    if (options_.video_capture && options_.video_capture->Running()) ToggleVideoCapture();
    if (options_.midi) options_.midi->AllNotesOff();
    speaker_.FinishMidiOut();
    host_->Finish();
  }

 private:
  // HostInput: what the host takes in.
  void KeyDown(const std::string& key, const KeyModifiers& modifiers) override {
    Do(keyboard_.KeyDown(key, modifiers));
  }
  void Text(const std::string& utf8) override { keyboard_.Text(utf8); }
  void AltReleased() override { keyboard_.AltReleased(); }
  void Press(int button, Point at) override { clicks_.Press(Click{button, at.x, at.y}); }
  void Close() override { close_requested_ = true; }

  void Pump() {
    last_pump_ms_ = host_->NowMs();
    host_->Pump(*this);
    if (close_requested_) throw CloseRequested{};
  }

  // Waits while seconds_left() is above zero, taking in events and presenting.
  // feed_sound: the speaker's time line is kept going meanwhile.
  template <typename SecondsLeft>
  void WaitUntil(SecondsLeft seconds_left, bool feed_sound = true) {
    waited_since_poll_ = true;
    for (;;) {
      Pump();
      if (feed_sound) speaker_.KeepTimeLine();
      Present();
      const double left = seconds_left();
      if (left <= 0) return;
      host_->Wait(std::clamp(static_cast<int>(std::ceil(left * 1000)), 1, kWaitSliceMs), *this);
    }
  }

  // Nothing to do until an event comes, a held-back present is due, or the
  // speaker's time line needs feeding; the host's idle wait at most.
  void IdleWait() {
    int wait_ms = std::min(host_->Settings().idle_wait_ms, speaker_.NextTimeLineWorkMs());
    if (held_back_)
      wait_ms = std::min(wait_ms, static_cast<int>(std::ceil(last_present_ms_ + host_->FrameMs() - host_->NowMs())));
    // Made once, the first time the program waits, so that the first note is
    // not late by the few milliseconds they take.
    SpeakerSound::MakeTables();
    host_->Wait(std::max(wait_ms, 1), *this);
    speaker_.KeepTimeLine();
  }

  // The chord about to be queued goes out as MIDI when it is heard: after
  // what is queued before it.
  void SendChord(size_t level_count, double queued_seconds) {
    MidiPort* const port = options_.midi.get();
    if (port == nullptr || sounding_notes_.empty()) return;
    double at_ms = host_->NowMs() + 1000 * queued_seconds;
    if (std::abs(at_ms - midi_end_ms_) < kChordJoinMs) at_ms = midi_end_ms_;
    const double length_ms = 1000.0 * static_cast<double>(level_count) / kSpeakerLevelsPerSecond;
    port->Chord(sounding_notes_, at_ms, length_ms, midi_.channel_per_player);
    midi_end_ms_ = at_ms + length_ms;
  }

  // The MIDI keys: each says what it set in one line.
  void DoMidi(WindowCommand command) {
    MidiPort* const port = options_.midi.get();
    if (command == WindowCommand::kToggleSpeakerMute) {
      midi_.speaker_muted = !midi_.speaker_muted;
      speaker_.SetMuted(midi_.speaker_muted);
      Complain(midi_.speaker_muted ? "speaker muted" : "speaker on");
      return;
    }
    if (port == nullptr) return Complain("no live MIDI here");
    if (command == WindowCommand::kNextMidiOutput) return UsePort(*port, true, NextPort(port->Outputs(), midi_.output));
    if (command == WindowCommand::kNextMidiInput) return UsePort(*port, false, NextPort(port->Inputs(), midi_.input));
    port->AllNotesOff();
    midi_.channel_per_player = !midi_.channel_per_player;
    Complain(midi_.channel_per_player ? "MIDI: each player on its own channel" : "MIDI: every player on channel 1");
    midi_changed_ = true;
  }

  // Connects the output (or the input) to the port of that name ("": none).
  void UsePort(MidiPort& port, bool output, const std::string& name) {
    std::string& used = output ? midi_.output : midi_.input;
    used = (output ? port.ConnectOutput(name) : port.ConnectInput(name)) ? name : "";
    Complain((output ? "MIDI out: " : "MIDI in: ") + PortText(used));
    midi_changed_ = true;
  }

  void Do(WindowCommand command) {
    switch (command) {
      case WindowCommand::kNextMidiOutput:
      case WindowCommand::kNextMidiInput:
      case WindowCommand::kToggleMidiChannels:
      case WindowCommand::kToggleSpeakerMute: DoMidi(command); break;
      case WindowCommand::kToggleFullscreen: host_->ToggleFullscreen(); break;
      case WindowCommand::kScreenshot:
        if (screen_ != nullptr && screen_->Active()) {
          Present(true);
          host_->Screenshot(*screen_);
        }
        break;
      case WindowCommand::kToggleSoundCapture: speaker_.ToggleCapture(); break;
      case WindowCommand::kToggleMidiCapture: speaker_.ToggleMidiCapture(); break;
      case WindowCommand::kToggleVideoCapture: ToggleVideoCapture(); break;
      case WindowCommand::kNone: break;
    }
  }

  // The hand's pointer, in pixels of the picture: the driver takes it when it
  // has moved (the program's own place stands until then), and the buttons.
  void ReadPointer() {
    if (screen_ == nullptr || !screen_->Active()) return;
    const std::optional<HandPointer> hand = host_->Hand();
    if (!hand) return;
    const std::optional<Click> click = clicks_.Read();
    // A held click stays where it was made, wherever the program has put the pointer since.
    if (click) mouse_.SetPosition(click->x, click->y);
    FollowHand(*hand, !click);
    bool held[3] = {hand->held[0], hand->held[1], hand->held[2]};
    if (click) held[click->button] = true;
    mouse_.SetButtons(held[0], held[1], held[2]);
  }

  void FollowHand(const HandPointer& hand, bool may_move) {
    if (!hand.over) return;
    const Point at = *hand.over;
    const bool moved = !pointer_known_ || at != pointer_;
    if (moved && may_move) mouse_.SetPosition(at.x, at.y);
    pointer_ = at;
    pointer_known_ = true;
  }

  // Where the driver draws its pointer: it follows the hand between the
  // program's reads too, as the driver moved it on the hardware's interrupt.
  std::optional<Point> DriverPointer() {
    if (!options_.mouse) return std::nullopt;
    if (const std::optional<HandPointer> hand = host_->Hand()) FollowHand(*hand, !clicks_.Pending());
    if (!mouse_.Visible()) return std::nullopt;
    const MouseState state = mouse_.Status();
    return Point{state.x, state.y};
  }

  // Ctrl-F8. The capture hears every piece of PCM the speaker makes while it runs.
  void ToggleVideoCapture() {
    VideoCapture* capture = options_.video_capture;
    if (capture == nullptr) return;
    if (capture->Running()) {
      StopListening();
      const std::string path = capture->Stop(host_->NowMs(), ShownPicture());
      if (!path.empty()) host_->CaptureWritten(path, "video/mp4");
      return;
    }
    if (shown_pixels_.empty()) return;  // nothing shown yet, and so no size
    const std::string path = host_->CapturePath("mp4");
    if (path.empty()) return;
    capture->Start(path, screen_->Width(), screen_->Height(), speaker_.QueuedSeconds(), seed_, host_->NowMs());
    if (!capture->Running()) return;
    speaker_.ListenPcm(capture);
    video_listening_ = true;
  }

  // A capture that failed part way stops listening at the next present.
  void StopListening() {
    if (video_listening_) speaker_.ListenPcm(nullptr);
    video_listening_ = false;
  }

  // What the screen shows, for a video capture; none while nothing is.
  const ClipPicture* ShownPicture() {
    if (shown_pixels_.empty()) return nullptr;
    shown_picture_ = ClipPicture{screen_->Width(), screen_->Height(), &shown_pixels_, shown_palette_};
    return &shown_picture_;
  }

  void HideScreen() {
    host_->HideScreen();
    shown_pixels_.clear();
  }

  // Shows the screen if it changed, at most once a frame (force: now,
  // whatever the frame), and then only the band of rows that changed.
  void Present(bool force = false) {
    if (VideoCapture* capture = options_.video_capture) {
      if (capture->Running()) capture->Frames(host_->NowMs(), ShownPicture());
      else StopListening();
    }
    if (!host_->HasDisplay() || screen_ == nullptr) return;
    if (!screen_->Active()) {
      if (!shown_pixels_.empty()) HideScreen();
      return;
    }
    const std::vector<uint8_t>& pixels = screen_->Pixels();
    const std::array<uint8_t, 16> palette = screen_->GetPalette();
    const bool whole = shown_pixels_.size() != pixels.size() || palette != shown_palette_ || host_->NeedsWhole();
    host_->HideSystemPointerOverPicture();
    const std::optional<Point> pointer = DriverPointer();
    // memcmp, not the vectors' !=: the page builds this file for size, where
    // != compares byte by byte through calls, for every frame.
    const bool changed = whole || std::memcmp(pixels.data(), shown_pixels_.data(), pixels.size()) != 0;
    if (!changed && pointer == shown_pointer_) {
      held_back_ = false;
      return;  // an unchanged screen costs only this comparison, so an idle program stays idle
    }
    const double now = host_->NowMs();
    if (!force && !shown_pixels_.empty() && now - last_present_ms_ < host_->FrameMs()) {
      held_back_ = true;
      return;
    }
    const int width = screen_->Width(), height = screen_->Height();
    int first = 0, end = height;
    if (!whole) {
      // The rows that changed, and those under the pointer where it was and where it is.
      first = height, end = 0;
      const auto cover = [&](int from, int to) {
        if (from < to) first = std::min(first, from), end = std::max(end, to);
      };
      if (changed) {
        const auto row_differs = [&](int row) {
          const size_t at = static_cast<size_t>(row) * width;
          return std::memcmp(&pixels[at], &shown_pixels_[at], width) != 0;
        };
        int from = 0, to = height;
        while (!row_differs(from)) ++from;
        while (!row_differs(to - 1)) --to;
        cover(from, to);
      }
      for (const std::optional<Point>& at : {pointer, shown_pointer_}) {
        if (!at) continue;
        const RowSpan rows = DriverPointerRows(*at, height);
        cover(rows.first, rows.end);
      }
      first = std::min(first, end);
    }
    if (!host_->ShowRows(Frame{width, height, &pixels, palette, pointer}, first, end, whole)) return;
    held_back_ = false;
    last_present_ms_ = now;
    shown_pixels_ = pixels;
    shown_palette_ = palette;
    shown_pointer_ = pointer;
  }

  const std::unique_ptr<RealTimeHost> host_;
  const RealTimeOptions options_;
  MidiSettings midi_ = options_.midi_settings;
  bool midi_changed_ = false;
  double midi_end_ms_ = -1e9;  // where the last chord sent ends
  const raster::Raster* screen_ = nullptr;
  SpeakerTimeLine speaker_;
  WindowKeyboard keyboard_;
  MouseDriver mouse_;
  ClickHold clicks_;
  Point pointer_;  // the hand's pointer when last read, in picture pixels
  bool pointer_known_ = false;
  bool close_requested_ = false;
  bool waited_since_poll_ = true;
  double last_pump_ms_ = -1e9;
  int tone_hz_ = 0;
  std::vector<int> sounding_notes_;  // of the next SpeakerLevels
  // What the screen shows, as colour numbers and palette.
  std::vector<uint8_t> shown_pixels_;
  std::array<uint8_t, 16> shown_palette_{};
  std::optional<Point> shown_pointer_;
  double last_present_ms_ = -1e9;
  bool held_back_ = false;        // a present was skipped by the frame limit
  std::optional<uint32_t> seed_;  // as the program was given it
  ClipPicture shown_picture_;
  bool video_listening_ = false;  // the speaker's PCM goes to the video capture
};

}  // namespace

std::unique_ptr<Platform> MakeRealTimePlatform(std::unique_ptr<RealTimeHost> host, const RealTimeOptions& options) {
  return std::make_unique<RealTimePlatform>(std::move(host), options);
}
