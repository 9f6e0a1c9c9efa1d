#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "platform/audio/midi_writer.h"
#include "platform/audio/speaker_sound.h"
#include "platform/files/png_file.h"
#include "platform/raster/raster.h"

namespace {

constexpr int64_t kTicksPerMs = HeadlessPlatform::kTicksPerSecond / 1000;
constexpr int64_t kTicksPerLevel = HeadlessPlatform::kTicksPerSecond / kSpeakerLevelsPerSecond;
// So many idle polls in a row, and nothing else, are a loop waiting for
// something to change; a few polls in a row (a loop's test, then an inner
// loop's) are not. A program that has just seen a new second may act on it
// (a beep, a question given up), so the count starts again then.
constexpr int kIdlePollsOfAWait = 10;

}  // namespace

HeadlessPlatform::HeadlessPlatform(HeadlessOptions options) : options_(std::move(options)) {
  const std::string& sound_path = options_.audio_out_path;
  if (!sound_path.empty() && !IsCompressedSoundName(sound_path)) wav_ = std::make_unique<WavWriter>(sound_path);
  if (!sound_path.empty() || !options_.video_out_path.empty()) sound_ = std::make_unique<SpeakerSound>();
  if ((IsCompressedSoundName(sound_path) || !options_.video_out_path.empty()) && !options_.clip_writer)
    throw std::runtime_error("this build makes no clips and no compressed sound");
  if (!options_.midi_out_path.empty()) midi_ = std::make_unique<MidiWriter>(options_.midi_out_path);
  DeliverArrived();
}

HeadlessPlatform::~HeadlessPlatform() = default;

AdapterAnswer HeadlessPlatform::DetectAdapter() { return options_.adapter; }

void HeadlessPlatform::AttachScreen(const raster::Raster* screen) { screen_ = screen; }

void HeadlessPlatform::LeavingGraphics() {
  if (!options_.screenshot_path.empty()) WriteScreen(options_.screenshot_path);
}

void HeadlessPlatform::WriteScreen(const std::string& path) {
  if (screen_ == nullptr || !screen_->Active()) return;
  try {
    WriteScreenPng(path, *screen_);
  } catch (const std::runtime_error& e) {
    Complain(std::string("screenshot not written: ") + e.what());
    failed_ = true;
  }
}

void HeadlessPlatform::Advance(int64_t ticks) {
  TakeFrames(now_ticks_ + ticks);
  now_ticks_ += ticks;
  DeliverArrived();
}

// How far an idle poll moves the clock: a millisecond, so that a polling loop
// moves on. But in a wait made of polls alone, nothing the program sees
// changes until the next event of the script or, while it reads the time of
// day, the next second: the clock goes straight to the last millisecond poll
// before the first of these, and the next poll meets it exactly as polling on
// would have.
int64_t HeadlessPlatform::IdleTicks() const {
  if (idle_polls_ < kIdlePollsOfAWait) return kTicksPerMs;
  const auto& script = options_.script;
  int64_t until = next_event_ < script.size() ? script[next_event_].at_ms * kTicksPerMs : INT64_MAX;
  if (clock_read_) until = std::min(until, (now_ticks_ / kTicksPerSecond + 1) * kTicksPerSecond);
  if (until == INT64_MAX) return kTicksPerMs;
  const int64_t polls_to_reach = (until - now_ticks_ + kTicksPerMs - 1) / kTicksPerMs;
  return std::max<int64_t>(1, polls_to_reach - 1) * kTicksPerMs;
}

// Moves every script event whose time has come into the machine.
void HeadlessPlatform::DeliverArrived() {
  const auto& script = options_.script;
  while (next_event_ < script.size() && script[next_event_].at_ms * kTicksPerMs <= now_ticks_) {
    const ScriptEvent& event = script[next_event_++];
    switch (event.kind) {
      case ScriptEvent::kKey:
        buffer_.insert(buffer_.end(), event.bytes.begin(), event.bytes.end());
        keys_arrived_ += event.bytes.size();
        break;
      case ScriptEvent::kClick: clicks_.Press(Click{0, event.x, event.y}); break;
      case ScriptEvent::kMove: mouse_.SetPosition(event.x, event.y); break;
      case ScriptEvent::kShot: pending_shots_.emplace_back(keys_arrived_, event.file); break;
    }
  }
}

void HeadlessPlatform::TakeDueShots() {
  while (!pending_shots_.empty() && pending_shots_.front().first <= keys_read_) {
    WriteScreen(pending_shots_.front().second);
    pending_shots_.erase(pending_shots_.begin());
  }
}

// Clicks not seen yet keep the run going only while the program reads the
// mouse at all: one waiting at a question would otherwise wait for ever.
bool HeadlessPlatform::ScriptUsedUp() {
  if (next_event_ < options_.script.size() || !buffer_.empty() || !pending_shots_.empty()) return false;
  const bool mouse_read = std::exchange(mouse_read_, false);
  return !clicks_.Pending() || !mouse_read;
}

bool HeadlessPlatform::KeyWaiting() {
  TakeDueShots();
  if (!buffer_.empty()) return true;
  if (ScriptUsedUp()) throw CloseRequested{};
  ++idle_polls_;
  Advance(IdleTicks());
  return !buffer_.empty();
}

uint8_t HeadlessPlatform::ReadKeyByte() {
  TakeDueShots();
  while (buffer_.empty()) {
    if (ScriptUsedUp()) throw CloseRequested{};
    // Nothing to read: time passes until the next event of the script.
    const auto& script = options_.script;
    const int64_t next =
        next_event_ < script.size() ? script[next_event_].at_ms * kTicksPerMs : now_ticks_ + kTicksPerMs;
    Advance(std::max(next, now_ticks_ + kTicksPerMs) - now_ticks_);
    TakeDueShots();
  }
  const uint8_t byte = buffer_.front();
  buffer_.pop_front();
  ++keys_read_;
  NotIdle();
  return byte;
}

int HeadlessPlatform::SecondsOfDay() {
  const int seconds = static_cast<int>((options_.start_seconds + now_ticks_ / kTicksPerSecond) % 86400);
  if (seconds != seconds_read_) idle_polls_ = 0;
  seconds_read_ = seconds;
  clock_read_ = true;
  return seconds;
}

void HeadlessPlatform::DelayMs(int ms) {
  NotIdle();
  if (ms > 0) Advance(ms * kTicksPerMs);
  clicks_.Waited(ms);
}

// Renders the speaker's time line up to now, the running tone or silence, a
// second at a time into the file: a wait of hours takes no more memory.
void HeadlessPlatform::CatchUpSound() {
  if (!sound_) return;
  for (int64_t levels = (now_ticks_ - sound_ticks_) / kTicksPerLevel; levels > 0;) {
    const int64_t piece = std::min<int64_t>(levels, kSpeakerLevelsPerSecond);
    if (tone_hz_ > 0) sound_->AddTone(tone_hz_, static_cast<size_t>(piece));
    else sound_->AddSilence(static_cast<size_t>(piece));
    sound_ticks_ += piece * kTicksPerLevel;
    levels -= piece;
    PassSound();
  }
  PassSound();
}

void HeadlessPlatform::PassSound() {
  const std::vector<int16_t> pcm = sound_->TakePcm();
  if (wav_) wav_->Write(pcm);
  // The sound alone needs no screen: its file opens with the first sound.
  if (!clips_open_ && options_.video_out_path.empty() && IsCompressedSoundName(options_.audio_out_path)) OpenClips();
  if (!clips_open_ && !options_.video_out_path.empty()) early_sound_.insert(early_sound_.end(), pcm.begin(), pcm.end());
  for (ClipWriter* writer : {clip_.get(), sound_file_.get()})
    if (writer) Written(*writer, writer->AddSound(pcm));
}

void HeadlessPlatform::Written(const ClipWriter& writer, bool written) {
  if (!written) throw std::runtime_error(writer.Error());
}

// Every frame whose moment comes before until_ticks shows the screen as it
// stands now: the program draws only between the moves of the clock.
void HeadlessPlatform::TakeFrames(int64_t until_ticks) {
  if (options_.video_out_path.empty()) return;
  const bool shown = screen_ != nullptr && screen_->Active();
  for (; frames_ * kTicksPerSecond < until_ticks * kClipFramesPerSecond; ++frames_) {
    if (!clips_open_ && !shown) {
      ++blank_frames_;
      continue;
    }
    if (!clips_open_) OpenClips();
    HoldFrame();
  }
}

void HeadlessPlatform::HoldFrame() {
  PassHeldFrame();
  frame_held_ = true;
  held_shown_ = screen_ != nullptr && screen_->Active();
  if (!held_shown_) return;
  held_pixels_ = screen_->Pixels();
  held_ = ClipPicture{screen_->Width(), screen_->Height(), &held_pixels_, screen_->GetPalette()};
}

void HeadlessPlatform::PassHeldFrame() {
  if (!frame_held_) return;
  frame_held_ = false;
  Written(*clip_, clip_->AddFrame(held_shown_ ? &held_ : nullptr));
}

void HeadlessPlatform::OpenClips() {
  clips_open_ = true;
  ClipSettings settings;
  if (!options_.drawing_name.empty()) settings.metadata.emplace_back("title", options_.drawing_name);
  if (const std::optional<uint32_t> seed = seed_ ? seed_ : options_.seed)
    settings.metadata.emplace_back("comment", "seed " + std::to_string(*seed));
  if (IsCompressedSoundName(options_.audio_out_path)) {
    settings.path = options_.audio_out_path;
    settings.video = false;
    sound_file_ = options_.clip_writer(settings);
    Written(*sound_file_, sound_file_->Error().empty());
  }
  if (!options_.video_out_path.empty()) {
    const bool shown = screen_ != nullptr && screen_->Active();
    const ClipSize size = shown ? ClipSizeFor(screen_->Width(), screen_->Height()) : ClipSizeFor(0, 0);
    settings.path = options_.video_out_path;
    settings.video = true;
    settings.width = size.width;
    settings.height = size.height;
    clip_ = options_.clip_writer(settings);
    Written(*clip_, clip_->Error().empty());
    for (; blank_frames_ > 0; --blank_frames_) Written(*clip_, clip_->AddFrame(nullptr));
  }
  for (ClipWriter* writer : {clip_.get(), sound_file_.get()})
    if (writer) Written(*writer, writer->AddSound(early_sound_));
  early_sound_.clear();
  early_sound_.shrink_to_fit();
}

void HeadlessPlatform::SoundingNotes(const std::vector<int>& midi_notes) { sounding_notes_ = midi_notes; }

void HeadlessPlatform::SpeakerLevels(const std::vector<uint8_t>& levels) {
  if (midi_) {
    const int64_t start_level = (now_ticks_ + kTicksPerLevel / 2) / kTicksPerLevel;
    midi_->Chord(sounding_notes_, start_level, static_cast<int64_t>(levels.size()));
  }
  sounding_notes_.clear();
  if (sound_) {
    CatchUpSound();
    sound_->AddLevels(levels.data(), levels.size());
    sound_ticks_ += static_cast<int64_t>(levels.size()) * kTicksPerLevel;
    PassSound();
  }
  NotIdle();
  Advance(static_cast<int64_t>(levels.size()) * kTicksPerLevel);
}

void HeadlessPlatform::SpeakerTone(int frequency_hz) {
  CatchUpSound();
  tone_hz_ = frequency_hz;
}

void HeadlessPlatform::SpeakerOff() {
  CatchUpSound();
  tone_hz_ = 0;
}

bool HeadlessPlatform::MousePresent() { return options_.mouse; }

MouseState HeadlessPlatform::Mouse() {
  mouse_read_ = true;
  const int seen = clicks_.SeenCount();
  const std::optional<Click> click = clicks_.Read();
  if (clicks_.SeenCount() != seen) idle_polls_ = 0;  // a new click: the program may act on it
  // A held click stays where it was made, wherever the program has put the pointer since.
  if (click) mouse_.SetPosition(click->x, click->y);
  mouse_.SetButtons(click.has_value(), false, false);
  return mouse_.Status();
}

void HeadlessPlatform::MouseReset() {
  const bool graphics = screen_ != nullptr && screen_->Active();
  mouse_.Reset(graphics ? screen_->Width() - 1 : 639, graphics ? screen_->Height() - 1 : 479);
}

uint32_t HeadlessPlatform::RandomSeed() {
  seed_ = options_.seed ? *options_.seed : static_cast<uint32_t>(SecondsOfDay());
  return *seed_;
}

TextSink& HeadlessPlatform::Console() { return options_.console ? *options_.console : StandardOutput(); }

void HeadlessPlatform::Finish() {
  if (midi_) midi_->Close();
  if (!sound_) return;
  CatchUpSound();
  sound_->Flush();
  // A run too short for one frame still has one.
  if (frames_ == 0) TakeFrames(1);
  if (!clips_open_) OpenClips();
  // The last frame shows the screen as the run leaves it, if it still shows one.
  if (frame_held_ && screen_ != nullptr && screen_->Active()) {
    frame_held_ = false;
    HoldFrame();
  }
  PassHeldFrame();
  PassSound();
  if (wav_) wav_->Close();
  for (ClipWriter* writer : {clip_.get(), sound_file_.get()})
    if (writer) Written(*writer, writer->Finish());
  sound_.reset();
}

std::vector<std::string> HeadlessPlatform::ShotsNotTaken() const {
  std::vector<std::string> files;
  for (const auto& shot : pending_shots_) files.push_back(shot.second);
  for (size_t i = next_event_; i < options_.script.size(); ++i)
    if (options_.script[i].kind == ScriptEvent::kShot) files.push_back(options_.script[i].file);
  return files;
}
