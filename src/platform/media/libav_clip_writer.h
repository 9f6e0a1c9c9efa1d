// The desktop's clip writer, made with Debian's libavformat and libavcodec:
// MP4 (H.264 and AAC), or WebM (VP9 and Opus) when the name ends ".webm";
// the sound alone as ".m4a" (AAC) or ".opus" (Opus in Ogg). Only the
// programs that link it (the desktop program and its tests) have it: the
// core and the page's build never do.
#pragma once

#include <memory>

#include "platform/media/clip_writer.h"

// A clip that cannot even be started has its Error() at once.
std::unique_ptr<ClipWriter> OpenLibavClip(const ClipSettings& settings);
