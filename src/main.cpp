// Command line, choice of platform, and the run.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/startup.h"
#include "platform/headless/headless_platform.h"
#include "platform/printer_port.h"
#include "platform/sdl/window_platform.h"
#include "toolkit/print_preview.h"

namespace {

constexpr int kUsageError = 2;

const std::map<std::string, AdapterAnswer>& AdapterNames() {
  static const std::map<std::string, AdapterAnswer> names = {
      {"vga", {kVGA, false}},       {"ega", {kEGA, false}},         {"ega-low", {kEGA, true}},
      {"ega64", {kEGA64, false}},   {"ega-mono", {kEGAMono, false}}, {"cga", {kCGA, false}},
      {"mcga", {kMCGA, false}},     {"att", {kATT400, false}},      {"ibm8514", {kIBM8514, false}},
      {"pc3270", {kPC3270, false}}, {"herc", {kHercMono, false}},   {"none", {kNoAdapter, false}},
  };
  return names;
}

bool ParseTimeOfDay(const std::string& text, int& seconds) {
  int h, m, s;
  char c1, c2, extra;
  std::istringstream in(text);
  if (!(in >> h >> c1 >> m >> c2 >> s) || c1 != ':' || c2 != ':' || (in >> extra)) return false;
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return false;
  seconds = h * 3600 + m * 60 + s;
  return true;
}

int UsageError(const CLI::App& app, const std::string& message) {
  std::cerr << "plinkart: " << message << "\n\n" << app.help();
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Plinkart: music drawn as a grid of coloured dots, played by wandering players on a PC speaker.\n"
      "Without options it opens a window; PICTURE names a picture in the drawing folder (no extension).",
      "plinkart"};
  app.set_version_flag("--version", std::string("plinkart ") + PLINKART_VERSION);
  app.footer(
      "Key script (--keys, --keys-file): tokens separated by white space; # starts a comment.\n"
      "  Esc Enter Backspace Tab Space F1..F12 Shift-/Ctrl-/Alt-F1..F12 Up Down Left Right Home End\n"
      "  PgUp PgDn Ins Del Ctrl-Left Ctrl-Right Ctrl-Home Ctrl-End Ctrl-PgUp Ctrl-PgDn: named keys\n"
      "  d 5 +: a single ordinary key     \"text\": each character as a key (\\\" and \\\\ escape)\n"
      "  wait:MS  later tokens arrive MS simulated milliseconds later\n"
      "  click:X,Y  pointer to pixel (X,Y), left button held 100 ms     move:X,Y  pointer moves\n"
      "  shot:FILE  PNG of the screen once every key before it has been read\n"
      "When the script is used up and the program waits for a key, the run ends as closing the window does.\n"
      "Window keys: Alt-Enter fullscreen, Ctrl-F5 screenshot, Ctrl-F6 start/stop a WAV capture,\n"
      "  Ctrl-F7 start/stop a MIDI capture.\n"
      "Exit codes: 0 normal end, 1 the program could not start, 2 bad command line or key script.");

  bool headless = false, fullscreen = false, mouse = false, no_mouse = false;
  std::string keys, keys_file, screenshot, adapter_name = "vga", time_text, audio_out, midi_out;
  std::optional<uint32_t> seed;
  int scale = 0;
  std::vector<std::string> pictures, print_preview;
  std::string printer = "plinka.prn";
  app.add_flag("--headless", headless, "no window, no sound device; time is simulated; input from --keys/--keys-file");
  app.add_option("--keys", keys, "key script (below)")->type_name("SCRIPT");
  app.add_option("--keys-file", keys_file, "key script read from a file")->type_name("FILE");
  app.add_option("--screenshot", screenshot, "PNG of the last screen shown before graphics mode is left")
      ->type_name("FILE");
  app.add_option("--adapter", adapter_name,
                 "the display adapter the program finds: vga (default), ega, ega-low, ega64,\n"
                 "ega-mono, cga, mcga, att, ibm8514, pc3270, herc, none")
      ->type_name("NAME");
  app.add_flag("--mouse", mouse, "a mouse driver is present (window default)");
  app.add_flag("--no-mouse", no_mouse, "no mouse driver (headless default)");
  app.add_option("--seed", seed, "seed of the random generator (default: from the clock)")->type_name("N");
  app.add_option("--time", time_text, "headless only: time of day at start (default 12:00:00)")
      ->type_name("HH:MM:SS");
  app.add_option("--audio-out", audio_out, "headless only: WAV of everything the speaker played")->type_name("FILE");
  app.add_option("--midi-out", midi_out, "MIDI file of every chord the speaker played")->type_name("FILE");
  app.add_option("--scale", scale, "window only: scale of the picture (default: the largest that fits)")
      ->type_name("N")
      ->check(CLI::Range(1, 16));
  app.add_flag("--fullscreen", fullscreen, "window only: start in fullscreen");
  app.add_option("--printer", printer, "file or device the printer's bytes are appended to (default plinka.prn)")
      ->type_name("FILE");
  app.add_option("--print-preview", print_preview, "draw the printer bytes IN as the printed page, a PNG, and end")
      ->type_name("IN OUT")
      ->expected(2);
  app.add_option("PICTURE", pictures, "picture to open from the drawing folder")->type_name("");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::cout << app.version() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    return UsageError(app, e.what());
  }

  if (!print_preview.empty()) return RunPrintPreview(print_preview[0], print_preview[1]);
  Printer().Use(printer);

  const auto adapter = AdapterNames().find(adapter_name);
  if (adapter == AdapterNames().end()) return UsageError(app, "unknown adapter '" + adapter_name + "'");
  if (mouse && no_mouse) return UsageError(app, "--mouse and --no-mouse exclude each other");
  if (!keys.empty() && !keys_file.empty()) return UsageError(app, "give --keys or --keys-file, not both");
  const std::string picture = pictures.empty() ? "" : pictures.front();

  if (!headless) {
    if (!keys.empty() || !keys_file.empty() || !screenshot.empty() || !time_text.empty() || !audio_out.empty())
      return UsageError(app, "--keys, --keys-file, --screenshot, --time and --audio-out need --headless");
    WindowOptions options;
    options.scale = scale;
    options.fullscreen = fullscreen;
    options.mouse = !no_mouse;
    options.seed = seed;
    options.adapter = adapter->second;
    options.midi_out_path = midi_out;
    try {
      auto platform = MakeWindowPlatform(options);
      const int code = RunProgram(*platform, picture);
      platform->Finish();
      return code;
    } catch (const std::runtime_error& e) {
      std::cerr << "plinkart: " << e.what() << "\n";
      return 1;
    }
  }

  if (scale != 0 || fullscreen) return UsageError(app, "--scale and --fullscreen are for the window only");
  HeadlessOptions options;
  options.adapter = adapter->second;
  options.mouse = mouse;
  options.seed = seed;
  options.screenshot_path = screenshot;
  options.audio_out_path = audio_out;
  options.midi_out_path = midi_out;
  if (!time_text.empty() && !ParseTimeOfDay(time_text, options.start_seconds))
    return UsageError(app, "--time wants HH:MM:SS, not '" + time_text + "'");
  if (!keys_file.empty()) {
    std::ifstream in(keys_file);
    if (!in) return UsageError(app, "cannot read the key script " + keys_file);
    std::ostringstream text;
    text << in.rdbuf();
    keys = text.str();
  }
  try {
    options.script = ParseKeyScript(keys);
  } catch (const KeyScriptError& e) {
    std::cerr << "plinkart: " << e.what() << "\n";
    return kUsageError;
  }
  try {
    HeadlessPlatform platform(std::move(options));
    const int code = RunProgram(platform, picture);
    platform.Finish();
    return code == 0 && platform.Failed() ? 1 : code;
  } catch (const std::runtime_error& e) {
    std::cerr << "plinkart: " << e.what() << "\n";
    return 1;
  }
}
