// --video-out and the compressed --audio-out, read back by Debian's ffprobe
// and ffmpeg: the codecs and sizes asked for, frames that are the screen of
// their moment, and the very notes the WAV of the same run holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/startup.h"
#include "e2e/run_program.h"
#include "platform/audio/speaker_sound.h"
#include "platform/files/png_file.h"
#include "platform/headless/headless_platform.h"
#include "platform/media/libav_clip_writer.h"
#include "platform/raster/raster.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  pclose(pipe);
  return out;
}

// What ffprobe says of a file's streams and container, one "key=value" a line.
std::string Probe(const fs::path& file) {
  return Shell(
      "ffprobe -v error -show_entries stream=codec_name,width,height:format=duration:format_tags=title,comment"
      " -of default=noprint_wrappers=1 '" +
      file.string() + "' 2>&1");
}

double ProbedSeconds(const std::string& probe) {
  const size_t at = probe.find("duration=");
  return at == std::string::npos ? -1 : std::stod(probe.substr(at + 9));
}

// The sound of any file ffmpeg reads, as mono 16-bit PCM at the program's rate.
std::vector<int16_t> DecodedSound(const fs::path& file) {
  const std::string bytes = Shell("ffmpeg -v error -i '" + file.string() + "' -vn -ac 1 -ar " +
                                  std::to_string(kPcmSamplesPerSecond) + " -f s16le -");
  std::vector<int16_t> pcm(bytes.size() / 2);
  std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
  return pcm;
}

// The notes of one voice: where the wave keeps one period for 20 ms or more,
// a note sounds; where the period changes, the next begins. A note that
// follows another starts at the crossing where the period changed; one that
// follows silence where the sound first grows loud, since the wave's first
// swings lean to one side until the DC blocker settles. In seconds.
struct Note {
  double start, hz;
};
std::vector<Note> NotesOf(const std::vector<int16_t>& pcm) {
  constexpr int kLoud = 1500;
  constexpr double kSilence = 0.025 * kPcmSamplesPerSecond;
  std::vector<double> rises;  // rising crossings of zero, between samples
  bool low = false;
  size_t last_negative = 0;
  for (size_t i = 1; i < pcm.size(); ++i) {
    if (pcm[i] < 0) last_negative = i;
    if (pcm[i] < -kLoud) low = true;
    if (low && pcm[i] > kLoud) {
      const size_t j = last_negative;
      rises.push_back(double(j) + double(-pcm[j]) / double(pcm[j + 1] - pcm[j]));
      low = false;
    }
  }
  const auto start_of = [&](size_t first) {
    if (first > 0 && rises[first] - rises[first - 1] < kSilence) return rises[first];
    size_t i = first > 0 ? size_t(rises[first - 1]) + 1 : 0;
    while (std::abs(pcm[i]) <= kLoud) ++i;
    return double(i);
  };
  std::vector<Note> notes;
  size_t first = 0;
  // Rises [first, end) are one note; a stretch too short for one (the
  // uneven first swings) is the start of the next.
  const auto close_note = [&](size_t end) {
    if (rises[end - 1] - rises[first] < 0.02 * kPcmSamplesPerSecond && end < rises.size() &&
        rises[end] - rises[end - 1] < kSilence)
      return;
    const size_t middle = (first + end) / 2;  // the pitch from the later half, past any uneven start
    if (end - middle >= 2 && rises[end - 1] - rises[first] >= 0.02 * kPcmSamplesPerSecond)
      notes.push_back({start_of(first) / kPcmSamplesPerSecond,
                       double(end - 1 - middle) * kPcmSamplesPerSecond / (rises[end - 1] - rises[middle])});
    first = end;
  };
  for (size_t i = 2; i < rises.size(); ++i) {
    const double period = rises[i] - rises[i - 1], before = rises[i - 1] - rises[i - 2];
    if (std::abs(period / before - 1) > 0.03) close_note(i - 1);
  }
  if (!rises.empty()) close_note(rises.size());
  return notes;
}

// Screenshots the program's screen as five of the players' chords begin: a
// player stands on a cleared cell while its chord sounds, and the cells are
// drawn again before the next step, so the chord's frames are the moments
// that show the players. Keeps when each of those chords began and ended.
class ChordShotMachine : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void AttachScreen(const raster::Raster* screen) override {
    screen_ = screen;
    HeadlessPlatform::AttachScreen(screen);
  }
  void SpeakerLevels(const std::vector<uint8_t>& levels) override {
    if (std::count(kShotChords.begin(), kShotChords.end(), ++chords_)) {
      const int64_t length = int64_t(levels.size()) * kTicksPerSecond / kSpeakerLevelsPerSecond;
      shots.push_back({"chord" + std::to_string(chords_) + ".png", NowTicks(), NowTicks() + length});
      WriteScreenPng(shots.back().file, *screen_);
    }
    HeadlessPlatform::SpeakerLevels(levels);
  }
  static constexpr std::array<int, 5> kShotChords = {2, 4, 5, 7, 9};
  struct Shot {
    std::string file;
    int64_t start, end;  // ticks
  };
  std::vector<Shot> shots;

 private:
  const raster::Raster* screen_ = nullptr;
  int chords_ = 0;
};

double Psnr(const RgbPicture& a, const RgbPicture& b) {
  if (a.width != b.width || a.height != b.height) return 0;
  double squares = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) squares += std::pow(double(a.rgb[i]) - b.rgb[i], 2);
  const double mean = squares / double(a.rgb.size());
  return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

// A screenshot at the clip's size, each clip pixel the picture pixel the clip shows there.
RgbPicture ScaledAsTheClip(const RgbPicture& shot) {
  const ClipSize size = ClipSizeFor(shot.width, shot.height);
  const ClipPixelMap map = MapClipPixels(size, shot.width, shot.height);
  RgbPicture scaled{size.width, size.height, std::vector<uint8_t>(size_t(size.width) * size.height * 3)};
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x)
      if (map.row[y] >= 0 && map.column[x] >= 0)
        for (int c = 0; c < 3; ++c)
          scaled.rgb[(size_t(y) * size.width + x) * 3 + c] =
              shot.rgb[(size_t(map.row[y]) * shot.width + map.column[x]) * 3 + c];
  return scaled;
}

}  // namespace

TEST(Clip, EachFormatHasItsCodecsSizeMetadataAndTheRunsLength) {
  const struct {
    std::string option, file, adapter, probe;
  } kCases[] = {
      {"--video-out", "clip.mp4", "vga", "codec_name=h264\nwidth=1280\nheight=960\ncodec_name=aac\n"},
      {"--video-out", "clip.webm", "ega", "codec_name=vp9\nwidth=1280\nheight=1050\ncodec_name=opus\n"},
      {"--video-out", "CLIP.MP4", "cga", "codec_name=h264\nwidth=1280\nheight=1000\ncodec_name=aac\n"},
      {"--audio-out", "sound.m4a", "vga", "codec_name=aac\n"},
      {"--audio-out", "sound.opus", "vga", "codec_name=opus\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    const std::vector<std::string> args = {"--headless",         "--seed", "7", "--adapter", c.adapter, "--keys",
                                           "F5 F6 wait:1500 F6", "CHORDS"};
    std::vector<std::string> with_file = args;
    with_file.insert(with_file.end(), {c.option, c.file});
    const ProgramRun run = RunPlinkart(with_file);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> with_wav = args;
    with_wav.insert(with_wav.end(), {"--audio-out", "same.wav"});
    const ProgramRun wav = RunPlinkartAgain(run, with_wav);
    ASSERT_EQ(wav.exit_code, 0) << wav.err;

    const std::string probe = Probe(run.folder / c.file);
    EXPECT_EQ(probe.substr(0, probe.find("duration=")), c.probe) << probe;
    // Ogg keeps the title and comment with the stream, out of ffprobe's
    // format tags; WebM spells their names in capitals.
    if (c.file != "sound.opus") {
      std::string tags = probe.substr(probe.find("duration="));
      std::transform(tags.begin(), tags.end(), tags.begin(), [](unsigned char ch) { return std::tolower(ch); });
      EXPECT_NE(tags.find("tag:title=chords\n"), std::string::npos) << probe;
      EXPECT_NE(tags.find("tag:comment=seed 7\n"), std::string::npos) << probe;
    }
    const double run_seconds = double(DecodedSound(wav.folder / "same.wav").size()) / kPcmSamplesPerSecond;
    EXPECT_GT(run_seconds, 1.5);
    EXPECT_NEAR(ProbedSeconds(probe), run_seconds, 1.0 / kClipFramesPerSecond) << probe;
  }
}

// Five moments of three players walking: the frame of each is the screen of
// that moment, to 40 dB. Each is the first or the last frame of a chord, so
// that a frame one early or one late shows the players elsewhere; a player
// not drawn costs far more than 40 dB allows.
TEST(Clip, FramesAreTheScreensOfTheirMoments) {
  for (const std::string file : {"clip.mp4", "clip.webm"}) {
    SCOPED_TRACE(file);
    ScratchFolder folder;
    HeadlessOptions options;
    options.seed = 11;
    options.video_out_path = file;
    options.clip_writer = OpenLibavClip;
    StringSink console;
    options.console = &console;
    options.script = ParseKeyScript("F4 \"CHORDS\" Enter F5 F5 F5 F6 wait:6000 F6");
    ChordShotMachine machine(std::move(options));
    ASSERT_EQ(RunProgram(machine, ""), 0);
    machine.Finish();
    ASSERT_EQ(machine.shots.size(), ChordShotMachine::kShotChords.size());

    std::string select;
    for (size_t i = 0; i < machine.shots.size(); ++i) {
      const auto& shot = machine.shots[i];
      const int64_t first = (shot.start * kClipFramesPerSecond + HeadlessPlatform::kTicksPerSecond - 1) /
                            HeadlessPlatform::kTicksPerSecond;
      const int64_t last = (shot.end * kClipFramesPerSecond - 1) / HeadlessPlatform::kTicksPerSecond;
      ASSERT_LT(first, last);
      select += std::string(select.empty() ? "" : "+") + "eq(n\\," + std::to_string(i % 2 ? last : first) + ")";
    }
    Shell("ffmpeg -v error -i " + file + " -vf \"fps=" + std::to_string(kClipFramesPerSecond) + ",select='" + select +
          "'\" -fps_mode passthrough frame%d.png");
    for (size_t i = 0; i < machine.shots.size(); ++i) {
      SCOPED_TRACE(machine.shots[i].file);
      const RgbPicture shot = ReadPng(machine.shots[i].file);
      const RgbPicture frame = ReadPng("frame" + std::to_string(i + 1) + ".png");
      EXPECT_GE(Psnr(ScaledAsTheClip(shot), frame), 40.0);
      // The frame of the chord before, with the players a cell away, is far from it.
      if (i > 0) { EXPECT_LT(Psnr(ScaledAsTheClip(ReadPng(machine.shots[i - 1].file)), frame), 36.0); }
    }
  }
}

// One player, so that each note is one voice whose period can be followed:
// the clip's sound has the WAV's notes, each starting within 2 ms and within
// 0.5 % of its pitch, none missing and none added.
TEST(Clip, SoundHasTheWavsNotes) {
  for (const std::string file : {"clip.mp4", "clip.webm", "sound.m4a", "sound.opus"}) {
    SCOPED_TRACE(file);
    const std::string option = file.rfind("clip", 0) == 0 ? "--video-out" : "--audio-out";
    const std::vector<std::string> args = {"--headless", "--seed", "3", "--keys",
                                           "F4 \"CHORDS\" Enter F5 F6 wait:7000 F6"};
    std::vector<std::string> with_file = args;
    with_file.insert(with_file.end(), {option, file});
    if (option == "--video-out") with_file.insert(with_file.end(), {"--audio-out", "same.wav"});
    const ProgramRun run = RunPlinkart(with_file);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    if (option == "--audio-out") {
      std::vector<std::string> with_wav = args;
      with_wav.insert(with_wav.end(), {"--audio-out", "same.wav"});
      ASSERT_EQ(RunPlinkartAgain(run, with_wav).exit_code, 0);
    }
    const std::vector<Note> heard = NotesOf(DecodedSound(run.folder / file));
    const std::vector<Note> wanted = NotesOf(DecodedSound(run.folder / "same.wav"));
    ASSERT_GT(wanted.size(), 10u);
    ASSERT_EQ(heard.size(), wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i) {
      EXPECT_NEAR(heard[i].start, wanted[i].start, 0.002) << "note " << i << " of " << wanted.size();
      EXPECT_NEAR(heard[i].hz / wanted[i].hz, 1.0, 0.005) << "note " << i << " at " << wanted[i].start;
    }
  }
}
