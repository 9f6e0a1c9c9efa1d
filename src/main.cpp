// Command line, choice of platform, and the run.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#include "app/startup.h"
#include "platform/dos_files.h"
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

// One line, and where to read more: the whole help would bury the message.
int UsageError(const std::string& message) {
  std::string line = message;
  for (char& c : line)
    if (c == '\n') c = ' ';
  std::cerr << "plinkart: " << line << " (see plinkart --help)\n";
  return kUsageError;
}

// A key script longer than this is no script anyone wrote for the program.
constexpr size_t kLargestKeyScriptBytes = 1024 * 1024;

// Whether a file can be written there (its folder exists and takes files, and
// it is not itself a folder); why not, when not. Nothing is created.
bool CanWrite(const std::string& path, std::string& why) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::is_directory(path, error)) {
    why = "it is a folder";
    return false;
  }
  const fs::path folder = fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path();
  if (!fs::exists(folder, error)) {
    why = "no folder " + folder.string();
    return false;
  }
  if (!fs::is_directory(folder, error)) {
    why = folder.string() + " is not a folder";
    return false;
  }
  const bool exists = fs::exists(path, error);
  if (access(exists ? path.c_str() : folder.c_str(), W_OK) != 0) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

// Whether two names reach one file: the same path however it is spelt
// (./a.bin and a.bin, through a linked folder), or two links to one file.
bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code error_a, error_b;
  const fs::path path_a = fs::weakly_canonical(fs::absolute(a), error_a);
  const fs::path path_b = fs::weakly_canonical(fs::absolute(b), error_b);
  if (!error_a && !error_b && path_a == path_b) return true;
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

// A file the run is asked to write, and the option or token that asks for it.
struct Output {
  std::string option, path;
  std::string Named() const {
    return option.empty() ? path : option == "shot:" ? option + path : option + " " + path;
  }
};

// Two requests that would write one file, one losing the other.
bool OutputsCollide(const std::vector<Output>& outputs) {
  for (size_t i = 0; i < outputs.size(); ++i)
    for (size_t j = i + 1; j < outputs.size(); ++j)
      if (SameFile(outputs[i].path, outputs[j].path)) {
        std::cerr << "plinkart: " << outputs[i].Named() << " and " << outputs[j].Named()
                  << " name one file; give each its own\n";
        return true;
      }
  return false;
}

// Every file the headless run is asked to write, checked before it starts:
// each can be written, and no two are one file, nor the printer's.
bool OutputsWritable(const HeadlessOptions& options, const std::string& printer) {
  std::vector<Output> outputs;
  if (!options.screenshot_path.empty()) outputs.push_back({"--screenshot", options.screenshot_path});
  if (!options.audio_out_path.empty()) outputs.push_back({"--audio-out", options.audio_out_path});
  if (!options.midi_out_path.empty()) outputs.push_back({"--midi-out", options.midi_out_path});
  for (const ScriptEvent& event : options.script)
    if (event.kind == ScriptEvent::kShot) outputs.push_back({"shot:", event.file});
  for (const Output& output : outputs) {
    std::string why;
    if (!CanWrite(output.path, why)) {
      std::cerr << "plinkart: cannot write " << output.path << ": " << why << "\n";
      return false;
    }
  }
  outputs.push_back({"--printer", printer});
  return !OutputsCollide(outputs);
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit (a full disk to the program) and a reader of standard
  // output that went away are errors for the write that meets them to report;
  // by default either signal ends the program without a word, mid-save.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  CLI::App app{
      "Plinkart: music drawn as a grid of coloured dots, played by wandering players on a PC speaker.\n"
      "Without options it opens a window; PICTURE names a picture in the drawing folder (no extension).",
      "plinkart"};
  app.set_help_flag("-h,--help", "this help, and end");
  app.set_version_flag("--version", std::string("plinkart ") + PLINKART_VERSION, "the version, and end");
  app.footer(
      "Key script (--keys, --keys-file): tokens separated by white space; # starts a comment.\n"
      "  Esc Enter Backspace Tab Space F1..F12 Shift-/Ctrl-/Alt-F1..F12 Up Down Left Right Home End\n"
      "  PgUp PgDn Ins Del Ctrl-Left Ctrl-Right Ctrl-Home Ctrl-End Ctrl-PgUp Ctrl-PgDn: named keys\n"
      "  d 5 +: a single ordinary key     \"text\": each character as a key (\\\" and \\\\ escape)\n"
      "  wait:MS  later tokens arrive MS simulated milliseconds later\n"
      "  click:X,Y  pointer to pixel (X,Y), left button held 100 ms from the program's first look\n"
      "  move:X,Y  pointer moves\n"
      "  shot:FILE  PNG of the screen once every key before it has been read\n"
      "When the script is used up and the program waits for a key, the run ends as closing the window does.\n"
      "Window keys: Alt-Enter fullscreen, Ctrl-F5 screenshot, Ctrl-F6 start/stop a WAV capture,\n"
      "  Ctrl-F7 start/stop a MIDI capture.\n"
      "Exit codes: 0 normal end; 1 the program could not start, a file asked for was not written, or a\n"
      "  printer stream runs off the preview's page; 2 bad command line or key script (also a file to read\n"
      "  that cannot be read, an output that cannot be written, two outputs naming one file).");

  bool headless = false, fullscreen = false, mouse = false, no_mouse = false;
  std::string keys, keys_file, screenshot, adapter_name = "vga", time_text, audio_out, midi_out;
  std::optional<uint32_t> seed;
  int scale = 0;
  std::string picture, printer = "plinka.prn";
  std::vector<std::string> print_preview;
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
  app.add_option("--audio-out", audio_out, "headless only: WAV (mono, 16-bit, 48 kHz) of everything the speaker played")
      ->type_name("FILE");
  app.add_option("--midi-out", midi_out,
                 "Standard MIDI File of every chord the speaker played (the beep left out);\n"
                 "one tick is one speaker-loop iteration, 1/40,160 s")
      ->type_name("FILE");
  app.add_option("--scale", scale, "window only: start size, N times 640 x 480 (default: the largest that fits)")
      ->check(CLI::Range(1, 16))
      ->option_text("N");
  app.add_flag("--fullscreen", fullscreen, "window only: start in fullscreen");
  app.add_option("--printer", printer, "file or device the printer's bytes are appended to (default plinka.prn)")
      ->type_name("FILE");
  app.add_option("--print-preview", print_preview, "draw the printer bytes IN as the printed page (at most 22 inches long,\n"
                 "13.6 wide) into the PNG OUT, and end")
      ->expected(2)
      ->option_text("IN OUT");
  app.add_option("PICTURE", picture, "picture to open from the drawing folder")->type_name("");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::cout << app.version() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    return UsageError(e.what());
  }

  if (!print_preview.empty()) {
    if (OutputsCollide({{"--print-preview", print_preview[0]}, {"", print_preview[1]}})) return kUsageError;
    return RunPrintPreview(print_preview[0], print_preview[1]);
  }
  Printer().Use(printer);

  const auto adapter = AdapterNames().find(adapter_name);
  if (adapter == AdapterNames().end()) return UsageError("unknown adapter '" + adapter_name + "'");
  if (mouse && no_mouse) return UsageError("--mouse and --no-mouse exclude each other");
  if (!keys.empty() && !keys_file.empty()) return UsageError("give --keys or --keys-file, not both");

  if (!headless) {
    if (!keys.empty() || !keys_file.empty() || !screenshot.empty() || !time_text.empty() || !audio_out.empty())
      return UsageError("--keys, --keys-file, --screenshot, --time and --audio-out need --headless");
    WindowOptions options;
    options.scale = scale;
    options.fullscreen = fullscreen;
    options.mouse = !no_mouse;
    options.seed = seed;
    options.adapter = adapter->second;
    options.midi_out_path = midi_out;
    if (!midi_out.empty() && OutputsCollide({{"--midi-out", midi_out}, {"--printer", printer}})) return kUsageError;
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

  if (scale != 0 || fullscreen) return UsageError("--scale and --fullscreen are for the window only");
  HeadlessOptions options;
  options.adapter = adapter->second;
  options.mouse = mouse;
  options.seed = seed;
  options.screenshot_path = screenshot;
  options.audio_out_path = audio_out;
  options.midi_out_path = midi_out;
  if (!time_text.empty() && !ParseTimeOfDay(time_text, options.start_seconds))
    return UsageError("--time wants HH:MM:SS, not '" + time_text + "'");
  if (!keys_file.empty()) {
    const std::string why = ReadPlainFile(keys_file, kLargestKeyScriptBytes, keys);
    if (!why.empty()) {
      std::cerr << "plinkart: cannot read the key script " << keys_file << ": " << why << "\n";
      return kUsageError;
    }
  }
  try {
    options.script = ParseKeyScript(keys);
  } catch (const KeyScriptError& e) {
    std::cerr << "plinkart: " << e.what() << "\n";
    return kUsageError;
  }
  if (!OutputsWritable(options, printer)) return kUsageError;
  try {
    HeadlessPlatform platform(std::move(options));
    int code = RunProgram(platform, picture);
    platform.Finish();
    // A screenshot asked for and not taken is a request not carried out.
    for (const std::string& file : platform.ShotsNotTaken()) {
      std::cerr << "plinkart: shot:" << file
                << " was not taken: the run ended before the keys before it were all read\n";
      code = code == 0 ? 1 : code;
    }
    return code == 0 && platform.Failed() ? 1 : code;
  } catch (const std::runtime_error& e) {
    std::cerr << "plinkart: " << e.what() << "\n";
    return 1;
  }
}
