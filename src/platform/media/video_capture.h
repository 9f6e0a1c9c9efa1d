// Ctrl-F8's capture: what a real-time machine shows, 30 frames a second of
// its clock, and what it plays, into a clip. The window's program makes one
// and hands it to the real-time platform; a machine without one (the page)
// carries none of this.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/clip_writer.h"

// An interface, made by MakeVideoCapture alone: a build that makes none (the
// page) links none of it.
class VideoCapture {
 public:
  virtual ~VideoCapture() = default;
  virtual bool Running() const = 0;
  // A clip at path of a picture_width x picture_height screen from now_ms
  // on. Its sound starts with lead_seconds of silence: the sound queued and
  // not yet heard, so that what is heard keeps its place against the picture.
  virtual void Start(const std::string& path, int picture_width, int picture_height, double lead_seconds,
                     std::optional<uint32_t> seed, double now_ms) = 0;
  // The frames due by now_ms, each showing picture (nullptr: black).
  virtual void Frames(double now_ms, const ClipPicture* picture) = 0;
  virtual void Sound(const std::vector<int16_t>& pcm) = 0;
  // Ends the clip: its path once it is whole, "" when there was none or it failed.
  virtual std::string Stop(double now_ms, const ClipPicture* picture) = 0;
};

std::unique_ptr<VideoCapture> MakeVideoCapture(ClipWriterMaker maker);
