// The WAV writer of the page's build: libsndfile is not there, and a mono
// 16-bit file needs only its 44-byte header, written again with the final
// sizes when the file is closed.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/audio/speaker_sound.h"

namespace {

void PutLittleEndian(std::FILE* file, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>(value >> (8 * i) & 0xff), file);
}

void WriteHeader(std::FILE* file, uint32_t data_bytes) {
  std::fseek(file, 0, SEEK_SET);
  std::fwrite("RIFF", 1, 4, file);
  PutLittleEndian(file, 36 + data_bytes, 4);
  std::fwrite("WAVEfmt ", 1, 8, file);
  PutLittleEndian(file, 16, 4);  // the format chunk's size
  PutLittleEndian(file, 1, 2);   // PCM
  PutLittleEndian(file, 1, 2);   // one channel
  PutLittleEndian(file, kPcmSamplesPerSecond, 4);
  PutLittleEndian(file, kPcmSamplesPerSecond * 2, 4);  // bytes a second
  PutLittleEndian(file, 2, 2);                         // bytes a frame
  PutLittleEndian(file, 16, 2);                        // bits a sample
  std::fwrite("data", 1, 4, file);
  PutLittleEndian(file, data_bytes, 4);
}

}  // namespace

struct WavWriter::Impl {
  std::FILE* file = nullptr;
  std::string path;
  uint32_t data_bytes = 0;
};

WavWriter::WavWriter(const std::string& path) : impl_(std::make_unique<Impl>()) {
  impl_->file = std::fopen(path.c_str(), "wb");
  if (impl_->file == nullptr) throw std::runtime_error(path + ": " + std::strerror(errno));
  impl_->path = path;
  WriteHeader(impl_->file, 0);
}

WavWriter::~WavWriter() { Close(); }

void WavWriter::Write(const std::vector<int16_t>& pcm) {
  if (impl_->file == nullptr || pcm.empty()) return;
  // WebAssembly is little-endian, as the file is.
  std::fwrite(pcm.data(), sizeof(int16_t), pcm.size(), impl_->file);
  impl_->data_bytes += static_cast<uint32_t>(pcm.size() * 2);
  if (std::ferror(impl_->file)) throw std::runtime_error(impl_->path + ": " + std::strerror(errno));
}

void WavWriter::Close() {
  if (impl_->file == nullptr) return;
  WriteHeader(impl_->file, impl_->data_bytes);
  std::fclose(impl_->file);
  impl_->file = nullptr;
}
