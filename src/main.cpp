// Command line, choice of platform, and the run.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "app/platform_run.h"
#include "platform/headless/headless_platform.h"
#include "platform/media/libav_clip_writer.h"
#include "platform/media/video_capture.h"
#include "platform/midi/rtmidi_port.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/printer_port.h"
#include "platform/window/window_platform.h"
#include "toolkit/print_preview.h"

namespace {

constexpr int kUsageError = 2;

const std::map<std::string, AdapterAnswer>& AdapterNames() {
  static const std::map<std::string, AdapterAnswer> names = {
      {"vga", {kVGA, false}},       {"ega", {kEGA, false}},          {"ega-low", {kEGA, true}},
      {"ega64", {kEGA64, false}},   {"ega-mono", {kEGAMono, false}}, {"cga", {kCGA, false}},
      {"mcga", {kMCGA, false}},     {"att", {kATT400, false}},       {"ibm8514", {kIBM8514, false}},
      {"pc3270", {kPC3270, false}}, {"herc", {kHercMono, false}},    {"none", {kNoAdapter, false}},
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
constexpr size_t kLargestKeyScriptBytes = size_t{1024} * 1024;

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
  std::string Named() const { return option.empty() ? path : option == "shot:" ? option + path : option + " " + path; }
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
bool HeadlessOutputsWritable(const HeadlessOptions& options, const std::string& printer) {
  std::vector<Output> outputs;
  if (!options.screenshot_path.empty()) outputs.push_back({"--screenshot", options.screenshot_path});
  if (!options.audio_out_path.empty()) outputs.push_back({"--audio-out", options.audio_out_path});
  if (!options.video_out_path.empty()) outputs.push_back({"--video-out", options.video_out_path});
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

// What the command line says, before its options are checked against each other.
struct Given {
  bool headless = false, fullscreen = false, mouse = false, no_mouse = false;
  std::string keys, keys_file, screenshot, adapter_name = "vga", time_text, audio_out, video_out, midi_out;
  std::optional<uint32_t> seed;
  int scale = 0;
  std::string picture, printer = "plinka.prn";
  std::vector<std::string> print_preview;
  std::optional<std::string> midi_port, midi_in, midi_channels;
  bool mute = false;
};

// The exit code when the process ends here: help, version, or a command line
// that does not read.
std::optional<int> ReadCommandLine(int argc, char** argv, Given& given) {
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
      "  click:X,Y  pointer to pixel (X,Y), left button held for 150 ms of the program's waits\n"
      "  move:X,Y  pointer moves\n"
      "  shot:FILE  PNG of the screen once every key before it has been read\n"
      "When the script is used up and the program waits for a key, the run ends as closing the window does.\n"
      "Window keys: Alt-Enter fullscreen, Ctrl-F5 screenshot, Ctrl-F6 start/stop a WAV capture,\n"
      "  Ctrl-F7 start/stop a MIDI capture, Ctrl-F8 start/stop a video capture (MP4), Ctrl-F10 next\n"
      "  MIDI output port (then none), Ctrl-F11 next MIDI input port, Ctrl-F12 MIDI on one channel\n"
      "  or a channel per player, Alt-F12 speaker mute; the ports and channels chosen are kept in\n"
      "  plinka.cfg.\n"
      "Exit codes: 0 normal end; 1 the program could not start, a file asked for was not written, or a\n"
      "  printer stream runs off the preview's page; 2 bad command line or key script (also a file to read\n"
      "  that cannot be read, an output that cannot be written, two outputs naming one file).");

  app.add_flag("--headless", given.headless,
               "no window, no sound device; time is simulated; input from --keys/--keys-file");
  app.add_option("--keys", given.keys, "key script (below)")->type_name("SCRIPT");
  app.add_option("--keys-file", given.keys_file, "key script read from a file")->type_name("FILE");
  app.add_option("--screenshot", given.screenshot, "PNG of the last screen shown before graphics mode is left")
      ->type_name("FILE");
  app.add_option("--adapter", given.adapter_name,
                 "the display adapter the program finds: vga (default), ega, ega-low, ega64,\n"
                 "ega-mono, cga, mcga, att, ibm8514, pc3270, herc, none")
      ->type_name("NAME");
  app.add_flag("--mouse", given.mouse, "a mouse driver is present (window default)");
  app.add_flag("--no-mouse", given.no_mouse, "no mouse driver (headless default)");
  app.add_option("--seed", given.seed, "seed of the random generator (default: from the clock)")->type_name("N");
  app.add_option("--time", given.time_text, "headless only: time of day at start (default 12:00:00)")
      ->type_name("HH:MM:SS");
  app.add_option("--audio-out", given.audio_out,
                 "headless only: everything the speaker played, as WAV (mono, 16-bit, 48 kHz),\n"
                 "or AAC when FILE ends .m4a, Opus when it ends .opus")
      ->type_name("FILE");
  app.add_option("--video-out", given.video_out,
                 "headless only: the whole run as a video, 30 frames a second, with its sound:\n"
                 "MP4 (H.264, AAC), or WebM (VP9, Opus) when FILE ends .webm")
      ->type_name("FILE");
  app.add_option("--midi-out", given.midi_out,
                 "Standard MIDI File of every chord the speaker played (the beep left out);\n"
                 "one tick is one speaker-loop iteration, 1/40,160 s")
      ->type_name("FILE");
  app.add_option("--midi-port", given.midi_port,
                 "window only: each chord live to this MIDI port (its name or part of it; 'list'\n"
                 "lists them); the window always offers an output port named \"Plinkart\"")
      ->type_name("NAME");
  app.add_option("--midi-in", given.midi_in,
                 "window only: notes played on this MIDI port paint at the cursor as the note\n"
                 "keys do ('list' lists the ports)")
      ->type_name("NAME");
  app.add_option("--midi-channels", given.midi_channels,
                 "window only: live MIDI all on channel 1 (one, the default) or each player\n"
                 "on its own, 1..5 (players)")
      ->check(CLI::IsMember({"one", "players"}))
      ->option_text("WHICH");
  app.add_flag("--mute", given.mute, "window only: the speaker stays silent (the live MIDI plays)");
  app.add_option("--scale", given.scale, "window only: start size, N times 640 x 480 (default: the largest that fits)")
      ->check(CLI::Range(1, 16))
      ->option_text("N");
  app.add_flag("--fullscreen", given.fullscreen, "window only: start in fullscreen");
  app.add_option("--printer", given.printer, "file or device the printer's bytes are appended to (default plinka.prn)")
      ->type_name("FILE");
  app.add_option("--print-preview", given.print_preview,
                 "draw the printer bytes IN as the printed page (at most 22 inches long,\n"
                 "13.6 wide) into the PNG OUT, and end")
      ->expected(2)
      ->option_text("IN OUT");
  app.add_option("PICTURE", given.picture, "picture to open from the drawing folder")->type_name("");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::cout << app.version() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) { return UsageError(e.what()); }
  return std::nullopt;
}

// The run the command line asks for: a printed page drawn, the window, or the
// headless machine.
struct Options {
  std::vector<std::string> print_preview;  // IN OUT
  std::string midi_list;                   // "out" or "in": the ports are listed
  bool headless = false;
  WindowOptions window;
  HeadlessOptions machine;
  std::string picture, printer;
};

// The command line as one Options value. The exit code when the process ends
// here: help, version, or a command line that makes no sense (said on
// standard error).
std::optional<int> ParseCommandLine(int argc, char** argv, Options& options) {
  Given given;
  if (const std::optional<int> end = ReadCommandLine(argc, argv, given)) return end;
  options.print_preview = given.print_preview;
  options.headless = given.headless;
  options.picture = given.picture;
  options.printer = given.printer;
  if (!options.print_preview.empty()) return std::nullopt;

  const auto adapter = AdapterNames().find(given.adapter_name);
  if (adapter == AdapterNames().end()) return UsageError("unknown adapter '" + given.adapter_name + "'");
  if (given.mouse && given.no_mouse) return UsageError("--mouse and --no-mouse exclude each other");
  if (!given.keys.empty() && !given.keys_file.empty()) return UsageError("give --keys or --keys-file, not both");

  if (!given.headless) {
    if (!given.keys.empty() || !given.keys_file.empty() || !given.screenshot.empty() || !given.time_text.empty() ||
        !given.audio_out.empty() || !given.video_out.empty())
      return UsageError("--keys, --keys-file, --screenshot, --time, --audio-out and --video-out need --headless");
    WindowOptions& window = options.window;
    window.scale = given.scale;
    window.fullscreen = given.fullscreen;
    window.mouse = !given.no_mouse;
    window.seed = given.seed;
    window.adapter = adapter->second;
    window.midi_out_path = given.midi_out;
    window.midi_settings.speaker_muted = given.mute;
    window.midi_settings.channel_per_player = given.midi_channels == std::string("players");
    window.midi_output_given = given.midi_port.has_value();
    window.midi_input_given = given.midi_in.has_value();
    window.midi_channels_given = given.midi_channels.has_value();
    window.midi_settings.output = given.midi_port.value_or("");
    window.midi_settings.input = given.midi_in.value_or("");
    if (given.midi_port == std::string("list")) options.midi_list = "out";
    if (given.midi_in == std::string("list")) options.midi_list = "in";
    return std::nullopt;
  }

  if (given.scale != 0 || given.fullscreen) return UsageError("--scale and --fullscreen are for the window only");
  if (given.midi_port || given.midi_in || given.midi_channels || given.mute)
    return UsageError("--midi-port, --midi-in, --midi-channels and --mute are for the window only");
  HeadlessOptions& machine = options.machine;
  machine.adapter = adapter->second;
  machine.mouse = given.mouse;
  machine.seed = given.seed;
  machine.screenshot_path = given.screenshot;
  machine.audio_out_path = given.audio_out;
  machine.video_out_path = given.video_out;
  machine.clip_writer = OpenLibavClip;
  machine.drawing_name = given.picture;
  machine.midi_out_path = given.midi_out;
  if (!given.time_text.empty() && !ParseTimeOfDay(given.time_text, machine.start_seconds))
    return UsageError("--time wants HH:MM:SS, not '" + given.time_text + "'");
  if (!given.keys_file.empty()) {
    const std::string why = ReadPlainFile(given.keys_file, kLargestKeyScriptBytes, given.keys);
    if (!why.empty()) {
      std::cerr << "plinkart: cannot read the key script " << given.keys_file << ": " << why << "\n";
      return kUsageError;
    }
  }
  try {
    machine.script = ParseKeyScript(given.keys);
  } catch (const KeyScriptError& e) {
    std::cerr << "plinkart: " << e.what() << "\n";
    return kUsageError;
  }
  return std::nullopt;
}

// Every file the run is asked to write can be written, and no two are one
// file; says why not.
bool OutputsWritable(const Options& options) {
  if (!options.print_preview.empty())
    return !OutputsCollide({{"--print-preview", options.print_preview[0]}, {"", options.print_preview[1]}});
  if (options.headless) return HeadlessOutputsWritable(options.machine, options.printer);
  const std::string& midi_out = options.window.midi_out_path;
  return midi_out.empty() || !OutputsCollide({{"--midi-out", midi_out}, {"--printer", options.printer}});
}

int RunHeadless(HeadlessOptions options, const std::string& picture) {
  HeadlessPlatform* machine = nullptr;
  const auto make = [&]() -> std::unique_ptr<Platform> {
    auto made = std::make_unique<HeadlessPlatform>(std::move(options));
    machine = made.get();
    return made;
  };
  // A screenshot asked for and not taken is a request not carried out.
  const auto finished = [&](int code) {
    for (const std::string& file : machine->ShotsNotTaken()) {
      std::cerr << "plinkart: shot:" << file
                << " was not taken: the run ended before the keys before it were all read\n";
      code = code == 0 ? 1 : code;
    }
    return code == 0 && machine->Failed() ? 1 : code;
  };
  return RunOnPlatform(
      make, [&](Platform&) { return picture; }, finished);
}

// The window's live MIDI, and the ports the command line names found in it
// (their full names). The exit code when the process ends here: the ports
// listed, or a name that matches none.
std::optional<int> OpenLiveMidi(Options& options) {
  WindowOptions& window = options.window;
  window.midi = OpenMidiPort(!options.midi_list.empty() || window.midi_output_given || window.midi_input_given);
  if (!window.midi) return options.midi_list.empty() ? std::nullopt : std::optional<int>(0);
  if (!options.midi_list.empty()) {
    for (const std::string& port : options.midi_list == "in" ? window.midi->Inputs() : window.midi->Outputs())
      std::cout << port << "\n";
    return 0;
  }
  for (std::string* name : {&window.midi_settings.output, &window.midi_settings.input}) {
    if (name->empty()) continue;
    const bool output = name == &window.midi_settings.output;
    std::string why;
    *name = FindPort(output ? window.midi->Outputs() : window.midi->Inputs(), *name, why);
    if (name->empty()) return UsageError(std::string(output ? "--midi-port: " : "--midi-in: ") + why);
  }
  return std::nullopt;
}

int Run(Options options) {
  if (!options.print_preview.empty()) return RunPrintPreview(options.print_preview[0], options.print_preview[1]);
  Printer().Use(options.printer);
  if (options.headless) return RunHeadless(std::move(options.machine), options.picture);
  const std::unique_ptr<VideoCapture> video_capture = MakeVideoCapture(OpenLibavClip);
  options.window.video_capture = video_capture.get();
  if (const std::optional<int> end = OpenLiveMidi(options)) return *end;
  return RunOnPlatform([&] { return MakeWindowPlatform(options.window); }, [&](Platform&) { return options.picture; });
}

}  // namespace

// What can still escape is a failed allocation, which is to end the program.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  // A file-size limit (a full disk to the program) and a reader of standard
  // output that went away are errors for the write that meets them to report;
  // by default either signal ends the program without a word, mid-save.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  Options options;
  if (const std::optional<int> end = ParseCommandLine(argc, argv, options)) return *end;
  if (!OutputsWritable(options)) return kUsageError;
  return Run(std::move(options));
}
