// The entry of the page's clip program (cmake/web.cmake: plinkart_clip),
// run in the clip's worker (clip_worker.js): the core on the headless
// platform, so that a drawing and a seed make the frames and the sound that
// --headless --video-out makes of them on the desktop. The program on the
// page runs on untouched.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>

#include "app/platform_run.h"
#include "platform/headless/headless_platform.h"
#include "platform/media/clip_writer.h"
#include "platform/page/page_clip_writer.h"

namespace {

// The key script of a clip: the drawing opened, its players placed and set
// going (one when it has none), and their walk for the clip's length.
std::string ClipScript(int players, int seconds) {
  std::string script;
  for (int i = 0; i < players; ++i) script += "F5 ";
  return script + "F6 wait:" + std::to_string(seconds * 1000) + " F6";
}

}  // namespace

// Makes the clip of the drawing folder's picture (a name without its
// extension) as file (".mp4": the picture and its sound; ".m4a", ".opus":
// the sound alone), `seconds` long, from the first start of the program with
// this seed. The exit code of the run: 0 when the clip is whole.
extern "C" EMSCRIPTEN_KEEPALIVE int plinkart_clip(const char* picture, const char* file, double seed, int players,
                                                  int seconds) {
  umask(022);
  chdir("/home/web_user");
  HeadlessOptions options;
  options.seed = static_cast<uint32_t>(seed);
  options.script = ParseKeyScript(ClipScript(players, seconds));
  (IsCompressedSoundName(file) ? options.audio_out_path : options.video_out_path) = file;
  options.clip_writer = [seconds](const ClipSettings& settings) { return OpenPageClip(settings, seconds); };
  options.drawing_name = picture;
  const std::string name = picture;
  return RunOnPlatform([&] { return std::make_unique<HeadlessPlatform>(std::move(options)); },
                       [&](Platform&) { return name; });
}
