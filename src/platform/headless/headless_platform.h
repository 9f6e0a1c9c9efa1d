// The headless platform: no window and no sound device. Time is simulated and
// moves only by delays, sounded chords and idle key polls, so a run of minutes
// takes milliseconds; input comes from a key script.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/key_script.h"
#include "platform/media/clip_writer.h"
#include "platform/pc/click_hold.h"
#include "platform/pc/mouse_driver.h"
#include "platform/platform.h"

class MidiWriter;
class SpeakerSound;
class WavWriter;

struct HeadlessOptions {
  std::vector<ScriptEvent> script;
  AdapterAnswer adapter;
  bool mouse = false;
  std::optional<uint32_t> seed;
  int start_seconds = 12 * 3600;  // time of day at the start
  std::string screenshot_path;    // PNG of the last screen before graphics mode is left
  std::string audio_out_path;     // everything the speaker played: WAV, or what clip_writer makes of .m4a, .opus
  std::string video_out_path;     // the whole run as a clip, made by clip_writer
  ClipWriterMaker clip_writer;    // none: no clip and no compressed sound can be made
  std::string drawing_name;       // for the clip's metadata
  std::string midi_out_path;      // MIDI file of every chord the speaker played
  TextSink* console = nullptr;    // standard output when null
};

class HeadlessPlatform : public Platform {
 public:
  // Throws std::runtime_error when the WAV or MIDI file cannot be created.
  // The clip and the sound file made by clip_writer are written as the run
  // goes; a write that fails throws std::runtime_error and leaves nothing.
  explicit HeadlessPlatform(HeadlessOptions options);
  ~HeadlessPlatform() override;

  AdapterAnswer DetectAdapter() override;
  void AttachScreen(const raster::Raster* screen) override;
  void LeavingGraphics() override;
  bool KeyWaiting() override;
  uint8_t ReadKeyByte() override;
  int SecondsOfDay() override;
  void DelayMs(int ms) override;
  void SpeakerLevels(const std::vector<uint8_t>& levels) override;
  void SoundingNotes(const std::vector<int>& midi_notes) override;
  void SpeakerTone(int frequency_hz) override;
  void SpeakerOff() override;
  bool MousePresent() override;
  MouseState Mouse() override;
  void MouseReset() override;
  void MouseShow() override { mouse_.Show(); }
  void MouseHide() override { mouse_.Hide(); }
  void MouseSetPosition(int x, int y) override { mouse_.SetPosition(x, y); }
  void MouseSetXRange(int low, int high) override { mouse_.SetXRange(low, high); }
  void MouseSetYRange(int low, int high) override { mouse_.SetYRange(low, high); }
  void ForgetClicks() override { clicks_.Forget(); }
  uint32_t RandomSeed() override;
  TextSink& Console() override;

  // Simulated time since the start, in ticks of kTicksPerSecond.
  static constexpr int64_t kTicksPerSecond = 1004000;  // whole ticks per millisecond and per speaker level
  int64_t NowTicks() const { return now_ticks_; }

  // Ends the run: the rest of the sound goes to the WAV file, which is closed,
  // and the MIDI file is written. Throws std::runtime_error when that fails.
  void Finish() override;
  // A screenshot could not be written.
  bool Failed() const { return failed_; }
  // The files of the script's shot: tokens the run ended before.
  std::vector<std::string> ShotsNotTaken() const;

 private:
  void Advance(int64_t ticks);
  int64_t IdleTicks() const;
  void DeliverArrived();
  void TakeDueShots();
  bool ScriptUsedUp();
  void CatchUpSound();
  void WriteScreen(const std::string& path);

  HeadlessOptions options_;
  const raster::Raster* screen_ = nullptr;
  int64_t now_ticks_ = 0;
  size_t next_event_ = 0;
  std::deque<uint8_t> buffer_;  // the keyboard buffer
  size_t keys_arrived_ = 0, keys_read_ = 0;
  std::vector<std::pair<size_t, std::string>> pending_shots_;  // keys that must be read first, file
  MouseDriver mouse_;
  ClickHold clicks_;         // the script's clicks
  bool mouse_read_ = false;  // since the last check whether the script is used up
  // Idle polls in a row with nothing else done or seen to change meanwhile
  // (no delay, chord or key read, no new second of the time of day read), and
  // whether the time of day was read among them.
  int idle_polls_ = 0;
  int seconds_read_ = -1;  // the time of day the program read last
  bool clock_read_ = false;
  void NotIdle() { idle_polls_ = 0, clock_read_ = false; }
  int tone_hz_ = 0;
  int64_t sound_ticks_ = 0;  // the sound is rendered up to here
  std::unique_ptr<SpeakerSound> sound_;
  std::unique_ptr<WavWriter> wav_;
  // The clip opens once the screen has a size (the first frame of graphics,
  // or the end); until then blank frames are counted and the sound is kept.
  // The compressed sound file opens with it, or alone with the first sound.
  void TakeFrames(int64_t until_ticks);
  // Each frame is held until the next one comes, so that the last one shows
  // the screen as the run ends it (what was drawn in its final moments).
  void HoldFrame();
  void PassHeldFrame();
  void OpenClips();
  void PassSound();
  // Throws the writer's error when it has failed.
  static void Written(const ClipWriter& writer, bool written);
  bool clips_open_ = false;
  std::unique_ptr<ClipWriter> clip_, sound_file_;
  int64_t frames_ = 0, blank_frames_ = 0;
  bool frame_held_ = false, held_shown_ = false;
  ClipPicture held_;
  std::vector<uint8_t> held_pixels_;
  std::vector<int16_t> early_sound_;
  std::optional<uint32_t> seed_;
  std::unique_ptr<MidiWriter> midi_;
  std::vector<int> sounding_notes_;  // of the next SpeakerLevels
  bool failed_ = false;
};
