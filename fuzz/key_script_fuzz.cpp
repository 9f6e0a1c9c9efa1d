// Any text handed to --keys is either a script or a clear refusal.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/headless/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    ParseKeyScript(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const KeyScriptError&) {}
  return 0;
}
