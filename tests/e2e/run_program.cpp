/*
 * Starts the program binary through /bin/sh in a temporary folder of its own, with standard output
 * and standard error sent to files there and standard input read from /dev/null. The exit code,
 * peak memory and both outputs are then gathered into a ProgramRun. RunPlinkart makes the folder
 * and seeds it with files. RunPlinkartAgain reuses an earlier run's folder and shares its removal
 * handle, so the folder lives until the last ProgramRun that refers to it is destroyed. The
 * remaining helpers read files, screenshots and pixel colours from that folder. MatchesGolden
 * compares a picture byte for byte with a stored reference PNG.
 */
#include <gtest/gtest.h>

#include "e2e/run_program.h"

#include "platform/raster/raster.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Each embedded quote closes the quoting, adds an escaped quote and reopens it: it's becomes
// 'it'\''s'.
std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// getline drops each '\n'. A final line with no newline is still kept, and a trailing newline adds
// no empty line.
std::vector<std::string> ProgramRun::OutLines() const {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

namespace {

// Runs plinkart in run.folder, after the shell words in prefix, and fills in what it gave.
void RunIn(ProgramRun& run, const std::vector<std::string>& args, const std::string& prefix = "") {
  // The prefix runs in the folder after cd, so its ulimit or setpriv applies to the binary that
  // follows it.
  std::string command = "cd " + Quote(run.folder.string()) + " && " + prefix + " " + Quote(PLINKART_BINARY);
  for (const std::string& arg : args) command += " " + Quote(arg);
  command += " >stdout.txt 2>stderr.txt </dev/null";
  const pid_t shell = fork();
  if (shell == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    // _exit leaves the child without running the parent's exit handlers or flushing stdio buffers
    // copied from the parent. 127 is the shell's own code for a command that could not be run.
    _exit(127);
  }
  int status = -1;
  rusage usage{};
  // A failed fork, a failed wait or a death by signal all end as exit_code -1.
  if (shell < 0 || wait4(shell, &status, 0, &usage) != shell) status = -1;
  run.exit_code = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.max_rss_kb = usage.ru_maxrss;
  run.out = ReadFile(run.folder / "stdout.txt");
  run.err = ReadFile(run.folder / "stderr.txt");
}

}  // namespace

ProgramRun RunPlinkart(const std::vector<std::string>& args) { return RunPlinkart(args, {}); }

ProgramRun RunPlinkart(const std::vector<std::string>& args, const std::map<std::string, std::string>& files) {
  // The pid keeps concurrent processes apart, and the counter keeps several runs within one test
  // apart. Outside a test the name part is "run".
  static int counter = 0;
  ProgramRun run;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  run.folder =
      fs::temp_directory_path() / ("plinkart-e2e-" + std::to_string(getpid()) + "-" +
                                   (info ? std::string(info->name()) : "run") + "-" + std::to_string(++counter));
  // remove_all clears anything left under the same name by an earlier process with the same pid.
  fs::remove_all(run.folder);
  fs::create_directories(run.folder);
  // A null pointer with a deleter still calls the deleter when the last copy goes, which removes
  // the folder. Errors are ignored so that the removal never throws.
  run.remove_folder = std::shared_ptr<void>(nullptr, [folder = run.folder](void*) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  });
  for (const auto& [name, bytes] : files) {
    const fs::path path = run.folder / name;
    // Parent folders are made first, so names such as help/PLINKA.hlp can be seeded.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  RunIn(run, args);
  return run;
}

ProgramRun RunPlinkartAgain(const ProgramRun& earlier, const std::vector<std::string>& args,
                            const std::string& prefix) {
  ProgramRun run;
  run.folder = earlier.folder;
  // Sharing the handle keeps the folder alive while either run exists.
  run.remove_folder = earlier.remove_folder;
  RunIn(run, args, prefix);
  return run;
}

std::string FileLeft(const ProgramRun& run, const std::string& name) { return ReadFile(run.folder / name); }

RgbPicture Shot(const ProgramRun& run, const std::string& name) { return ReadPng((run.folder / name).string()); }

int ColourAt(const RgbPicture& picture, int x, int y) {
  const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
  const auto palette = raster::DefaultPalette();
  // All 16 default palette entries are tried after conversion to RGB, and the first match wins.
  for (int colour = 0; colour < 16; ++colour) {
    const auto rgb = raster::EgaToRgb(palette[colour]);
    if (p[0] == rgb[0] && p[1] == rgb[1] && p[2] == rgb[2]) return colour;
  }
  return -1;
}

::testing::AssertionResult MatchesGolden(const RgbPicture& picture, const std::string& name) {
  const fs::path golden = fs::path(PLINKART_TEST_DATA) / "e2e" / "golden" / (name + ".png");
  // The actual picture is written beside the reference in the test data folder, not in the run's
  // folder.
  const fs::path actual = golden.parent_path() / (name + "-actual.png");
  if (!fs::exists(golden)) {
    // A reference is made by a person who has looked at the picture, never by the test.
    WritePng(actual.string(), picture);
    return ::testing::AssertionFailure() << "no reference " << golden << "; the picture is " << actual
                                         << ": look at it and, if it is right, rename it to " << golden.filename();
  }
  const RgbPicture reference = ReadPng(golden.string());
  // Pictures match only with equal sizes and identical bytes; there is no tolerance. On a match,
  // any actual picture left from an earlier failure is removed.
  if (reference.width == picture.width && reference.height == picture.height && reference.rgb == picture.rgb) {
    fs::remove(actual);
    return ::testing::AssertionSuccess();
  }
  WritePng(actual.string(), picture);
  return ::testing::AssertionFailure() << "picture differs from " << golden << "; see " << actual;
}
