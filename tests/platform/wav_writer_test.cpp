/*
 * Tests WavWriter by writing samples through it and reading the file back with libsndfile,
 * checking the header (48 kHz, mono, 16-bit PCM), the frame count and every sample. A writer must
 * be closed, by Close or its destructor, before the file is opened for reading.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/audio/speaker_sound.h"

namespace {

// The process id keeps test processes running at once from sharing a file.
std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + name + "-" + std::to_string(getpid()) + ".wav";
}

TEST(WavWriter, WritesMono16BitAt48kHz) {
  const std::string path = TempPath("wav_writer");
  std::vector<int16_t> first(1000), second = {-32768, 32767, 0, 1};
  // For i from 0 to 999 this gives -9000 up to 27963, inside the int16 range.
  for (size_t i = 0; i < first.size(); ++i) first[i] = static_cast<int16_t>(i * 37 - 9000);
  {
    WavWriter wav(path);
    wav.Write(first);
    // An empty write adds no frames, so the file holds 1000 + 4 = 1004.
    wav.Write({});
    wav.Write(second);
  }  // closed by going out of scope

  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  EXPECT_EQ(info.samplerate, 48000);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  ASSERT_EQ(info.frames, 1004);
  std::vector<int16_t> read(1004);
  EXPECT_EQ(sf_read_short(file, read.data(), 1004), 1004);
  sf_close(file);
  std::remove(path.c_str());

  std::vector<int16_t> expected = first;
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(read, expected);
}

TEST(WavWriter, RefusesAPathItCannotCreate) {
  // The folder is never created, so the file cannot be opened and the constructor must throw.
  const std::string folder = ::testing::TempDir() + "no-such-folder-" + std::to_string(getpid());
  EXPECT_THROW(WavWriter(folder + "/x.wav"), std::runtime_error);
}

TEST(WavWriter, CloseIsFinal) {
  const std::string path = TempPath("wav_close");
  WavWriter wav(path);
  wav.Write({1, 2, 3});
  wav.Close();
  wav.Write({4, 5});  // after Close nothing more is written
  wav.Close();
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(info.frames, 3);
  sf_close(file);
  std::remove(path.c_str());
}

}  // namespace
