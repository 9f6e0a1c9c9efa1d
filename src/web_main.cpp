// The program's entry in a web page (the page calls plinkart_run, and again
// for each new start): the browser platform and the run.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <stdexcept>

#include "app/startup.h"
#include "platform/web/web_platform.h"

// seed: the page's ?seed=N, or negative for one from the clock.
extern "C" EMSCRIPTEN_KEEPALIVE int plinkart_run(double seed) {
  // The page's file system reports a mask that would make every file unreadable.
  umask(022);
  // The drawing folder and plinka.cfg live in the user's home of the page's file system.
  chdir("/home/web_user");
  WebOptions options;
  if (seed >= 0) options.seed = static_cast<uint32_t>(seed);
  try {
    const auto platform = MakeWebPlatform(options);
    const int code = RunProgram(*platform, "");
    platform->Finish();
    return code;
  } catch (const std::runtime_error& e) {
    std::cerr << "plinkart: " << e.what() << "\n";
    return 1;
  }
}

int main() { return 0; }
