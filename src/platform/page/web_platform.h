// The browser platform: the program in a web page, built with emscripten. A
// canvas shows the screen, the page's key and pointer events come through the
// window's PC key table and the shared mouse driver, and the speaker's PCM goes
// to an AudioWorklet. Every wait hands control back to the page (ASYNCIFY).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/platform.h"

struct WebOptions {
  std::optional<uint32_t> seed;
};

std::unique_ptr<Platform> MakeWebPlatform(const WebOptions& options);
