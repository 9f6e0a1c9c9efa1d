/*
 * Makes the platform, runs the program on it with the picture it names, finishes it and maps the
 * code; a std::runtime_error anywhere in these gives exit code 1.
 */
#include "app/platform_run.h"

#include <stdexcept>

#include "app/startup.h"
#include "platform/text_sink.h"

int RunOnPlatform(const std::function<std::unique_ptr<Platform>()>& make,
                  const std::function<std::string(Platform&)>& picture, const std::function<int(int code)>& finished,
                  const ShowOptions& show) {
  try {
    const std::unique_ptr<Platform> platform = make();
    const int code = RunProgram(*platform, picture(*platform), show);
    platform->Finish();
    return finished ? finished(code) : code;
  } catch (const std::runtime_error& e) {
    Complain(e.what());
    return 1;
  }
}
