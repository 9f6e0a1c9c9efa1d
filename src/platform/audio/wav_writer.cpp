#include <sndfile.h>

#include <stdexcept>

#include "platform/audio/speaker_sound.h"

struct WavWriter::Impl {
  SNDFILE* file = nullptr;
  std::string path;
};

WavWriter::WavWriter(const std::string& path) : impl_(std::make_unique<Impl>()) {
  SF_INFO info{};
  info.samplerate = kPcmSamplesPerSecond;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  impl_->file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (impl_->file == nullptr) throw std::runtime_error(path + ": " + sf_strerror(nullptr));
  impl_->path = path;
}

WavWriter::~WavWriter() { Close(); }

void WavWriter::Write(const std::vector<int16_t>& pcm) {
  if (impl_->file == nullptr || pcm.empty()) return;
  const auto count = static_cast<sf_count_t>(pcm.size());
  if (sf_write_short(impl_->file, pcm.data(), count) != count)
    throw std::runtime_error(impl_->path + ": " + sf_strerror(impl_->file));
}

void WavWriter::Close() {
  if (impl_->file == nullptr) return;
  sf_close(impl_->file);
  impl_->file = nullptr;
}
