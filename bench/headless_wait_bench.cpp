// A simulated wait in a headless run, as a key script asks for it: the whole
// program starts, idles in the editor for the wait and ends with Esc. Idle
// polls go straight to the next thing the program could see, so ten minutes
// of waiting cost what one second does: the figure is the start and the end.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "app/startup.h"
#include "platform/headless/headless_platform.h"

namespace {

// The program makes its drawing folder and settings where it runs: a fresh
// folder of its own, once for every run here.
void EnterScratchFolder() {
  static const bool entered = [] {
    char folder[] = "/tmp/plinkart-bench-XXXXXX";
    return mkdtemp(folder) != nullptr && chdir(folder) == 0;
  }();
  if (!entered) std::abort();
}

void IdleWait(benchmark::State& state) {
  EnterScratchFolder();
  const std::string keys = "m wait:" + std::to_string(state.range(0)) + " Esc";
  for (auto _ : state) {
    StringSink console;
    HeadlessOptions options;
    options.script = ParseKeyScript(keys);
    options.seed = 1;
    options.console = &console;
    HeadlessPlatform platform(std::move(options));
    benchmark::DoNotOptimize(RunProgram(platform, ""));
  }
  state.SetLabel(std::to_string(state.range(0) / 1000) + " s simulated");
}
BENCHMARK(IdleWait)->Arg(1000)->Arg(600000)->Unit(benchmark::kMillisecond);

}  // namespace
