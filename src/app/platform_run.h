// The run every entry makes (the window, the headless machine, the page): the
// platform made, the program run on it, the platform finished so that the
// files it was asked for are written.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/demo_mode.h"
#include "platform/platform.h"

// Gives the process's exit code. A platform that cannot start or finish
// (std::runtime_error) says why on standard error, and the code is 1.
// picture: the picture to open, asked once the platform stands (the page
// places a drawing from a link first). finished: the exit code once the
// platform has finished, from the program's (the headless machine adds the
// requests it could not carry out); the program's own when null. show: how
// the title and the demo end (the page's differ from the desktop's).
int RunOnPlatform(const std::function<std::unique_ptr<Platform>()>& make,
                  const std::function<std::string(Platform&)>& picture,
                  const std::function<int(int code)>& finished = nullptr, const ShowOptions& show = {});
