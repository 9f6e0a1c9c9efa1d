// Runs pieces of the program on the headless platform, as a test's machine.
#pragma once

#include <sstream>
#include <string>

#include "app/startup.h"
#include "platform/headless/headless_platform.h"
#include "platform/machine.h"

// A fresh program on a headless machine fed with a key script.
struct HeadlessMachine {
  explicit HeadlessMachine(const std::string& keys = "", HeadlessOptions options = {})
      : platform(WithScript(keys, std::move(options))) {
    ResetProgramState();
    UsePlatform(&platform);
    platform.AttachScreen(&Gfx());
  }
  ~HeadlessMachine() { Gfx().CloseGraph(); }

  static HeadlessOptions WithScript(const std::string& keys, HeadlessOptions options) {
    options.script = ParseKeyScript(keys);
    return options;
  }

  HeadlessPlatform platform;
};
