// The key script of a headless run: keys, pointer moves and clicks, and
// screenshots, each arriving at a time on the simulated time line.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct ScriptEvent {
  enum Kind { kKey, kMove, kClick, kShot } kind;
  int64_t at_ms = 0;           // arrival, in simulated milliseconds from the start
  std::vector<uint8_t> bytes;  // kKey: the BIOS bytes of the key
  int x = 0, y = 0;            // kMove, kClick: the pointer position
  std::string file;            // kShot: where the PNG goes
};

struct KeyScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws KeyScriptError naming the bad token and where it stands.
std::vector<ScriptEvent> ParseKeyScript(const std::string& text);
