#include "platform/media/libav_clip_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "platform/audio/speaker_sound.h"
#include "platform/files/pending_file.h"
#include "platform/media/clip_painter.h"
#include "platform/media/clip_writer.h"
#include "platform/raster/raster.h"

namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

struct Encoder {
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  int64_t next_pts = 0;  // frames of video, samples of sound
};

// Inside, a failure throws std::runtime_error from where it is met to the
// public call, which keeps it as the Error().
class LibavClipWriter : public ClipWriter {
 public:
  explicit LibavClipWriter(const ClipSettings& settings) : path_(settings.path) {
    Guarded([&] { Open(settings); });
  }
  ~LibavClipWriter() override;
  bool AddFrame(const ClipPicture* picture) override {
    return Guarded([&] { Frame(picture); });
  }
  bool AddSound(const std::vector<int16_t>& pcm) override {
    return Guarded([&] { Sound(pcm); });
  }
  bool Finish() override {
    return Guarded([&] { Close(); });
  }
  const std::string& Error() const override { return error_; }

 private:
  template <typename Step>
  bool Guarded(Step step) {
    if (!error_.empty()) return false;
    try {
      if (!finished_) step();
      return true;
    } catch (const std::runtime_error& error) {
      finished_ = true;
      file_.reset();
      error_ = error.what();
      return false;
    }
  }
  void Open(const ClipSettings& settings);
  void Frame(const ClipPicture* picture);
  void Sound(const std::vector<int16_t>& pcm);
  void Close();
  void OpenVideo(bool webm);
  void OpenAudio(bool opus);
  AVCodecContext* OpenCodec(const char* name, Encoder& encoder);
  void Check(int result);
  void Send(Encoder& encoder, AVFrame* frame);
  void SendSound(int count);
  bool Paint(const ClipPicture* picture);
  void SendPicture();
  static int WriteBytes(void* opaque, uint8_t* bytes, int size);
  static int64_t SeekBytes(void* opaque, int64_t offset, int whence);

  std::string path_, error_;
  std::optional<PendingFile> file_;
  int write_error_ = 0;
  AVFormatContext* format_ = nullptr;
  AVIOContext* io_ = nullptr;
  AVPacket* packet_ = nullptr;
  Encoder video_, audio_;
  bool finished_ = false;
  int64_t sent_pts_ = -kClipFramesPerSecond;  // of the last frame the encoder was given
  std::vector<float> samples_;                // waiting for a whole frame of the sound encoder
  int sound_frame_ = 0;                       // samples in one
  // Paints the video's frames, and tells when the screen stood still.
  std::optional<ClipPainter> painter_;
};

void LibavClipWriter::Open(const ClipSettings& settings) {
  av_log_set_level(AV_LOG_QUIET);  // a failure is told in one line of our own
  file_.emplace(path_);
  const bool webm = HasEnding(path_, ".webm");
  const bool opus = HasEnding(path_, ".opus");
  const char* muxer = webm ? "webm" : opus ? "ogg" : settings.video ? "mp4" : "ipod";
  Check(avformat_alloc_output_context2(&format_, nullptr, muxer, nullptr));
  constexpr int kBufferBytes = 1 << 16;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
  io_ = avio_alloc_context(buffer, kBufferBytes, 1, this, nullptr, WriteBytes, SeekBytes);
  if (io_ == nullptr) {
    av_free(buffer);
    Check(AVERROR(ENOMEM));
  }
  format_->pb = io_;
  for (const auto& [key, value] : settings.metadata) av_dict_set(&format_->metadata, key.c_str(), value.c_str(), 0);
  packet_ = av_packet_alloc();
  if (settings.video) {
    video_.stream = avformat_new_stream(format_, nullptr);
    OpenVideo(webm);
    video_.codec->width = settings.width;
    video_.codec->height = settings.height;
  }
  audio_.stream = avformat_new_stream(format_, nullptr);
  OpenAudio(webm || opus);
  if (settings.video) {
    Check(avcodec_open2(video_.codec, video_.codec->codec, nullptr));
    Check(avcodec_parameters_from_context(video_.stream->codecpar, video_.codec));
    video_.frame = av_frame_alloc();
    video_.frame->format = video_.codec->pix_fmt;
    video_.frame->width = settings.width;
    video_.frame->height = settings.height;
    Check(av_frame_get_buffer(video_.frame, 0));
    painter_.emplace(settings.width, settings.height);
  }
  Check(avformat_write_header(format_, nullptr));
}

LibavClipWriter::~LibavClipWriter() {
  for (Encoder* encoder : {&video_, &audio_}) {
    avcodec_free_context(&encoder->codec);
    av_frame_free(&encoder->frame);
  }
  av_packet_free(&packet_);
  avformat_free_context(format_);
  if (io_ != nullptr) av_freep(&io_->buffer);
  avio_context_free(&io_);
}

AVCodecContext* LibavClipWriter::OpenCodec(const char* name, Encoder& encoder) {
  const AVCodec* codec = avcodec_find_encoder_by_name(name);
  if (codec == nullptr) throw std::runtime_error("cannot write " + path_ + ": this system's libavcodec has no " + name);
  encoder.codec = avcodec_alloc_context3(codec);
  if (encoder.codec == nullptr || encoder.stream == nullptr) Check(AVERROR(ENOMEM));
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) encoder.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  return encoder.codec;
}

// Flat colours in sharp cells, a few of them changed at a time: fast
// presets keep them within 40 dB of the screen and a 30 s clip near 0.7 MB
// (bench/RESULTS.md). One thread costs no more time here and makes the same
// file every run.
void LibavClipWriter::OpenVideo(bool webm) {
  AVCodecContext* codec = OpenCodec(webm ? "libvpx-vp9" : "libx264", video_);
  codec->time_base = AVRational{1, kClipFramesPerSecond};
  codec->framerate = AVRational{kClipFramesPerSecond, 1};
  codec->pix_fmt = AV_PIX_FMT_YUV420P;
  codec->color_range = AVCOL_RANGE_MPEG;
  codec->colorspace = AVCOL_SPC_SMPTE170M;
  codec->color_primaries = AVCOL_PRI_SMPTE170M;
  codec->color_trc = AVCOL_TRC_SMPTE170M;
  codec->gop_size = 10 * kClipFramesPerSecond;
  codec->thread_count = 1;
  if (webm) {
    av_opt_set(codec->priv_data, "deadline", "realtime", 0);
    av_opt_set_int(codec->priv_data, "cpu-used", 8, 0);
    av_opt_set_int(codec->priv_data, "crf", 32, 0);
    codec->bit_rate = 0;
  } else {
    av_opt_set(codec->priv_data, "preset", "veryfast", 0);
    av_opt_set(codec->priv_data, "tune", "animation", 0);
    av_opt_set_int(codec->priv_data, "crf", 24, 0);
  }
  video_.stream->time_base = codec->time_base;
}

void LibavClipWriter::OpenAudio(bool opus) {
  AVCodecContext* codec = OpenCodec(opus ? "libopus" : "aac", audio_);
  codec->sample_rate = kPcmSamplesPerSecond;
  av_channel_layout_default(&codec->ch_layout, 1);
  codec->sample_fmt = codec->codec->sample_fmts[0];
  for (const AVSampleFormat* format = codec->codec->sample_fmts; *format != AV_SAMPLE_FMT_NONE; ++format)
    if (*format == AV_SAMPLE_FMT_FLT || *format == AV_SAMPLE_FMT_FLTP) codec->sample_fmt = *format;
  codec->bit_rate = opus ? 64000 : 96000;
  // The default search for the best AAC coding costs more than the picture's encoding.
  if (!opus) av_opt_set(codec->priv_data, "aac_coder", "fast", 0);
  codec->time_base = AVRational{1, kPcmSamplesPerSecond};
  Check(avcodec_open2(codec, codec->codec, nullptr));
  Check(avcodec_parameters_from_context(audio_.stream->codecpar, codec));
  audio_.stream->time_base = codec->time_base;
  audio_.frame = av_frame_alloc();
  audio_.frame->format = codec->sample_fmt;
  audio_.frame->sample_rate = codec->sample_rate;
  Check(av_channel_layout_copy(&audio_.frame->ch_layout, &codec->ch_layout));
  sound_frame_ = codec->frame_size > 0 ? codec->frame_size : 960;
  audio_.frame->nb_samples = sound_frame_;
  Check(av_frame_get_buffer(audio_.frame, 0));
}

void LibavClipWriter::Check(int result) {
  if (result >= 0) return;
  const std::string why =
      write_error_ != 0 ? FileNotWritten(path_, write_error_).what() : "cannot write " + path_ + ": " + AvError(result);
  throw std::runtime_error(why);
}

int LibavClipWriter::WriteBytes(void* opaque, uint8_t* bytes, int size) {
  auto* self = static_cast<LibavClipWriter*>(opaque);
  for (int done = 0; done < size;) {
    const ssize_t written = write(self->file_->Descriptor(), bytes + done, size - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      self->write_error_ = errno;
      return AVERROR(errno);
    }
    done += static_cast<int>(written);
  }
  return size;
}

int64_t LibavClipWriter::SeekBytes(void* opaque, int64_t offset, int whence) {
  const int fd = static_cast<LibavClipWriter*>(opaque)->file_->Descriptor();
  if (whence & AVSEEK_SIZE) {
    struct stat status {};
    return fstat(fd, &status) == 0 ? status.st_size : AVERROR(errno);
  }
  const off_t at = lseek(fd, offset, whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : at;
}

// Hands a frame (nullptr: the end) to the encoder and what comes out to the file.
void LibavClipWriter::Send(Encoder& encoder, AVFrame* frame) {
  Check(avcodec_send_frame(encoder.codec, frame));
  for (;;) {
    const int got = avcodec_receive_packet(encoder.codec, packet_);
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
    Check(got);
    av_packet_rescale_ts(packet_, encoder.codec->time_base, encoder.stream->time_base);
    packet_->stream_index = encoder.stream->index;
    Check(av_interleaved_write_frame(format_, packet_));
  }
}

// Paints the frame's planes, unless the screen is as the last frame showed
// it; whether it painted.
bool LibavClipWriter::Paint(const ClipPicture* picture) {
  if (!painter_->Changed(picture)) return false;
  Check(av_frame_make_writable(video_.frame));
  const AVFrame* frame = video_.frame;
  painter_->Paint(ClipPlanes{frame->data[0], frame->linesize[0], frame->data[1], frame->data[2], frame->linesize[1],
                             frame->linesize[2]});
  return true;
}

// A screen that stands still is one frame held for as long as it stands (a
// second at most, so that a player can start anywhere): the encoder then has
// a few dozen frames to make for a minute rather than 1,800.
void LibavClipWriter::Frame(const ClipPicture* picture) {
  if (video_.codec == nullptr) return;
  if (Paint(picture) || video_.next_pts - sent_pts_ >= kClipFramesPerSecond) SendPicture();
  ++video_.next_pts;
}

void LibavClipWriter::SendPicture() {
  sent_pts_ = video_.frame->pts = video_.next_pts;
  Send(video_, video_.frame);
}

void LibavClipWriter::SendSound(int count) {
  AVFrame* frame = audio_.frame;
  Check(av_frame_make_writable(frame));
  frame->nb_samples = count;
  if (frame->format == AV_SAMPLE_FMT_S16) {
    auto* out = reinterpret_cast<int16_t*>(frame->data[0]);
    for (int i = 0; i < count; ++i) out[i] = static_cast<int16_t>(std::lround(samples_[i] * 32768.0f));
  } else {
    std::copy(samples_.begin(), samples_.begin() + count, reinterpret_cast<float*>(frame->data[0]));
  }
  samples_.erase(samples_.begin(), samples_.begin() + count);
  frame->pts = audio_.next_pts;
  audio_.next_pts += count;
  Send(audio_, frame);
}

void LibavClipWriter::Sound(const std::vector<int16_t>& pcm) {
  for (int16_t sample : pcm) samples_.push_back(static_cast<float>(sample) / 32768.0f);
  while (static_cast<int>(samples_.size()) >= sound_frame_) SendSound(sound_frame_);
}

void LibavClipWriter::Close() {
  if (!samples_.empty()) {
    // The last frame may be short where the encoder allows; elsewhere silence fills it.
    if (!(audio_.codec->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME)) samples_.resize(sound_frame_, 0.0f);
    SendSound(static_cast<int>(samples_.size()));
  }
  Send(audio_, nullptr);
  if (video_.codec != nullptr) {
    // The last frame is there, so that the clip lasts to its end.
    --video_.next_pts;
    if (sent_pts_ < video_.next_pts) SendPicture();
    Send(video_, nullptr);
  }
  Check(av_write_trailer(format_));
  avio_flush(io_);
  Check(io_->error);
  finished_ = true;
  file_->Commit();
}

}  // namespace

std::unique_ptr<ClipWriter> OpenLibavClip(const ClipSettings& settings) {
  return std::make_unique<LibavClipWriter>(settings);
}
