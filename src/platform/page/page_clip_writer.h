// The page's clip writer: the program runs a second time in a worker
// (clip_worker.js), headless, and this writer hands each frame, scaled to
// the clip's size, and the sound to the worker's WebCodecs encoders and
// muxer. Each hand-over waits while the encoders are behind, so a clip of a
// minute never holds more than a few frames in memory.
#pragma once

#include <memory>

#include "platform/media/clip_writer.h"

// A clip of at most `seconds`: frames and sound past it are left out, and
// the last frame is held to its end.
std::unique_ptr<ClipWriter> OpenPageClip(const ClipSettings& settings, int seconds);
