// The program's entry in a web page (the page calls plinkart_run, and again
// for each new start): the browser platform and the run, and what the page's
// buttons ask of the program between its steps (the drawing as a file, names).
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/editor_loop.h"
#include "app/platform_run.h"
#include "files/drawing_files.h"
#include "files/drawing_folder.h"
#include "files/file_chooser.h"
#include "grid/song_grid.h"
#include "platform/files/file_paths.h"
#include "platform/files/numbered_file.h"
#include "platform/files/pending_file.h"
#include "platform/machine.h"
#include "platform/page/page_bridge.h"
#include "platform/page/web_platform.h"
#include "platform/pc/printer_port.h"
#include "toolkit/print_preview.h"
#include "toolkit/program_exit.h"

namespace {

// The user's home in the page's file system: the drawing folder and plinka.cfg.
const char* const kHome = "/home/web_user";

// The page names the picture to open first, without its extension: a link's
// drawing, placed in the drawing folder, or the drawing the last visit left;
// "" for the title show.
// clang-format off
EM_JS(void, js_first_picture, (char* name, int name_size), {
  stringToUTF8(Module.page.firstPicture(), name, name_size);
});
// clang-format on

// The picture to open first, once the drawing folder stands as at any start.
std::string FirstPicture(Platform& platform) {
  UsePlatform(&platform);
  try {
    PrepareDrawingFolder();
  } catch (const ProgramExit&) {
    return "";  // the run says why again
  }
  char name[256] = {};
  js_first_picture(name, sizeof name);
  return name;
}

// A printed page goes to the user as the printer's bytes and the page they
// make (the bytes alone when they run off the largest page a preview shows).
void OfferPrintedPage(const std::vector<uint8_t>& stream) {
  page::OfferFile(stream, "prn", "application/octet-stream");
  if (const std::optional<RgbPicture> preview = PrintPreview(stream)) page::OfferPicture(*preview);
}

}  // namespace

// seed: the page's ?seed=N, or negative for one from the clock. linked: the
// page holds a drawing from a link, to be opened as a picture named on the
// command line is (as the last visit's drawing is), and played until the
// visitor acts. calm: the visitor asks for less motion.
extern "C" EMSCRIPTEN_KEEPALIVE int plinkart_run(double seed, int linked, int calm) {
  // The drawing folder and plinka.cfg live in the user's home of the page's file system.
  chdir(kHome);
  WebOptions options;
  if (seed >= 0) options.seed = static_cast<uint32_t>(seed);
  OnPrintedPage(OfferPrintedPage);
  // A visitor may have no keyboard: a click or tap ends the show too, and a
  // linked song plays on until the visitor acts.
  ShowOptions show;
  show.picture_plays_on = linked != 0;
  show.picture_is_work = linked == 0;
  show.click_ends_show = true;
  show.calm_palette = calm != 0;
  show.in_page = true;
  return RunOnPlatform([&] { return MakeWebPlatform(options); },
                       [&](Platform& platform) { return FirstPicture(platform); }, nullptr, show);
}

// The current drawing's file, as a save would write it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plinkart_drawing_text() {
  static std::string text;
  text = DrawingText();
  return text.c_str();
}

// The file name the drawing was last saved or loaded under, without its folder.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plinkart_drawing_name() { return DrawingFiles.CurrentFileName.c_str(); }

// Whether a name may stand in the drawing folder, by the program's own rule.
extern "C" EMSCRIPTEN_KEEPALIVE int plinkart_plain_name(const char* name) { return IsPlainFileName(name) ? 1 : 0; }

// The name of a pitch class 1..12 ("" for 0, a rest), for the page's note keys.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plinkart_note_name(int pitch_class) {
  return pitch_class >= 1 && pitch_class <= 12 ? NoteNames[pitch_class] : "";
}

// The keys that answer the list of stored drawings with the name at pixel
// (x, y) of the screen; "" when none is listed there.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plinkart_listed_answer_at(int x, int y) {
  static std::string keys;
  keys = ListedAnswerAt(x, y);
  return keys.c_str();
}

// The keys that answer the chooser with a name it lists ("" for one too long to type).
extern "C" EMSCRIPTEN_KEEPALIVE const char* plinkart_listed_answer(const char* name) {
  static std::string keys;
  keys = ListedAnswer(name);
  return keys.c_str();
}

// The editor loads the drawing folder's file name at its next pass (the page's Open).
extern "C" EMSCRIPTEN_KEEPALIVE void plinkart_request_load(const char* name) { DrawingFiles.RequestedLoad = name; }

namespace {

// The page asks between runs too: the drawing folder is found from the home.
void InHome() { chdir(kHome); }

const char* Answer(std::string text) {
  static std::string answer;
  answer = std::move(text);
  return answer.c_str();
}

}  // namespace

// The program's rules that the page's own work follows (JSON): where the
// files are, the names a drawing has when it has none or failed to load, the
// picture's ending, every drawing's ending with the key that opens it, and the
// largest drawing in bytes and words. None of them holds a quote or a
// backslash. Written by snprintf: this file catches, and every string made
// here would cost the page's download its cleanup.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plinkart_page_rules() {
  static char rules[512];
  const std::string picture = DrawingExtension(Picture), drawing_template = DrawingExtension(Template);
  std::snprintf(rules, sizeof rules,
                R"({"home":"%s","drawingFolder":"%s","defaultName":"%s","failedLoadName":"%s",)"
                R"("pictureEnding":"%s","openKeys":{"%s":"%s","%s":"%s"},)"
                R"("largestDrawingBytes":%zu,"largestDrawingWords":"%zu MB"})",
                kHome, kDrawingFolder, DrawingFileState{}.CurrentFileName.c_str(), kFailedLoadName, picture.c_str(),
                picture.c_str(), LoadKeyOf(Picture).name, drawing_template.c_str(), LoadKeyOf(Template).name,
                kLargestDrawingBytes, kLargestDrawingBytes / (1024 * 1024));
  return rules;
}

// Whether a file name is one a save writes while under way, never to be kept.
extern "C" EMSCRIPTEN_KEEPALIVE int plinkart_temporary_name(const char* name) {
  return IsPendingTemporaryName(name) ? 1 : 0;
}

// The entry of the drawing folder that is name without regard to case, or "".
extern "C" EMSCRIPTEN_KEEPALIVE const char* plinkart_stored_name(const char* name) {
  InHome();
  return Answer(FindStoredName(name));
}

// name (a link's, or a file's from the user's computer) as one the program can
// open: the part before ending cut to what the prompt takes; with free set,
// also unique in the drawing folder. fallback stands in for a name with nothing typeable.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plinkart_typeable_name(const char* name, const char* ending,
                                                                   const char* fallback, int free) {
  InHome();
  return Answer(free ? FreeTypeableFileName(name, ending, fallback) : TypeableFileName(name, ending, fallback));
}

// Stores size bytes as the drawing folder's file name, whole or not at all, as
// a save does; gives why it could not be, or "".
extern "C" EMSCRIPTEN_KEEPALIVE const char* plinkart_store_drawing(const char* name, const char* bytes, int size) {
  InHome();
  if (!IsPlainFileName(name)) return Answer("not a name for the drawing folder");
  mkdir(kDrawingFolder, 0777);  // a refusal shows in the write
  return Answer(WriteWholeFile(JoinPath(kDrawingFolder, name), std::string(bytes, size)));
}

// A download's name: "plinkart-NNN.<extension>".
extern "C" EMSCRIPTEN_KEEPALIVE const char* plinkart_numbered_name(const char* extension, int number) {
  return Answer(NumberedFileName(number, extension));
}

int main() { return 0; }
