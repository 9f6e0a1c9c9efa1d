/*
 * Writes mono 16-bit WAV through libsndfile into a PendingFile's temporary descriptor, so nothing
 * appears at the path until Close commits it. Write appends samples, and Close lets libsndfile
 * finish the file, then renames it into place. The destructor calls Close and swallows its
 * failure.
 */
#include <sndfile.h>

#include <optional>
#include <stdexcept>

#include "platform/audio/speaker_sound.h"
#include "platform/files/pending_file.h"

struct WavWriter::Impl {
  std::optional<PendingFile> file;
  SNDFILE* sound = nullptr;
  std::string path;
};

WavWriter::WavWriter(const std::string& path) : impl_(std::make_unique<Impl>()) {
  impl_->path = path;
  impl_->file.emplace(path);
  SF_INFO info{};
  info.samplerate = kPcmSamplesPerSecond;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  // SF_FALSE keeps sf_close from closing the descriptor, which PendingFile then closes on Commit
  // or when destroyed.
  impl_->sound = sf_open_fd(impl_->file->Descriptor(), SFM_WRITE, &info, SF_FALSE);
  // Throwing here destroys impl_, and its PendingFile removes the temporary file.
  if (impl_->sound == nullptr) throw std::runtime_error(path + ": " + sf_strerror(nullptr));
}

WavWriter::~WavWriter() {
  try {
    Close();
  } catch (const std::runtime_error&) {
    // Only a Close that was called can report.
  }
}

void WavWriter::Write(const std::vector<int16_t>& pcm) {
  if (impl_->sound == nullptr || pcm.empty()) return;
  const auto count = static_cast<sf_count_t>(pcm.size());
  if (sf_write_short(impl_->sound, pcm.data(), count) == count) return;
  // What was written so far is a cut-off file: it goes, and nothing more is written.
  const std::string why = sf_strerror(impl_->sound);
  sf_close(impl_->sound);
  impl_->sound = nullptr;
  impl_->file.reset();
  throw std::runtime_error("cannot write " + impl_->path + ": " + why);
}

void WavWriter::Close() {
  if (impl_->sound == nullptr) return;
  const bool closed = sf_close(impl_->sound) == 0;
  impl_->sound = nullptr;
  if (!closed) throw std::runtime_error(impl_->path + ": the sound could not be finished");
  impl_->file->Commit();
}
