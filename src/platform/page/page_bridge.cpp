/*
 * Bridges the C++ program and the page's JavaScript. Most EM_JS functions call one method of
 * Module.page, passing numbers as they are and strings, pixels and sound as views or copies of the
 * program's memory, and the page namespace wraps them in C++ types. The program pulls input itself
 * through NextKey, NextClick and ReadPointer. Text leaves as code points turned from code page
 * 437. js_wait alone is asynchronous.
 */
#include "platform/page/page_bridge.h"

#include <emscripten.h>

#include "platform/pc/cp437.h"

// Each function below runs in the page, in the runtime's own scope: Module.page
// is what the page hands the program (program.js), Module.textOf turns the
// program's code points into a string.
// clang-format off
EM_JS(int, js_next_key, (char* name, int name_size, char* text, int text_size), {
  const key = Module.page.nextKey();
  if (!key) return 0;
  stringToUTF8(key.name || "", name, name_size);
  stringToUTF8(key.text || "", text, text_size);
  return key.altUp ? 16 : 1 | (key.shift ? 2 : 0) | (key.ctrl ? 4 : 0) | (key.alt ? 8 : 0);
});
// Six ints are written from out: x, y, over, then the three held buttons, with a missing or false
// value stored as 0. out >> 2 turns the byte address into a HEAP32 index.
EM_JS(void, js_read_pointer, (int* out), {
  const p = Module.page.pointer();
  const values = [p.x, p.y, p.over, p.held[0], p.held[1], p.held[2]];
  for (let i = 0; i < values.length; ++i) HEAP32[(out >> 2) + i] = values[i] ? values[i] : 0;
});
// Returns 0 and leaves out untouched when no click is queued.
EM_JS(int, js_next_click, (int* out), {
  const click = Module.page.nextClick();
  if (!click) return 0;
  HEAP32[out >> 2] = click.button;
  HEAP32[(out >> 2) + 1] = click.x;
  HEAP32[(out >> 2) + 2] = click.y;
  return 1;
});
EM_JS(void, js_page_size, (int* out), {
  const size = Module.page.pageSize();
  HEAP32[out >> 2] = size[0];
  HEAP32[(out >> 2) + 1] = size[1];
});
// Only rows first..end-1 are viewed, starting first*width*4 bytes in. For example, width 640 and
// first 10 start 25600 bytes in. The view points into the program's memory and is not a copy.
EM_JS(void, js_put_rows, (const uint8_t* rgba, int width, int height, int first, int end, const int* area), {
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba + first * width * 4, (end - first) * width * 4);
  Module.page.putRows(pixels, width, height, first, end, Array.from(HEAP32.subarray(area >> 2, (area >> 2) + 4)));
});
EM_JS(void, js_hide_screen, (), { Module.page.hideScreen(); });
EM_JS(void, js_hide_system_pointer, (), { Module.page.hideSystemPointer(); });
// An rgba of 0 hands the page null in place of pixels.
EM_JS(void, js_place_pointer, (const uint8_t* rgba, int width, int height, int x, int y, int picture_width,
                               int picture_height), {
  const pixels = rgba ? new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4) : null;
  Module.page.placePointer(pixels, width, height, x, y, picture_width, picture_height);
});
EM_JS(void, js_toggle_fullscreen, (), { Module.page.toggleFullscreen(); });
EM_JS(void, js_download_screenshot, (), { Module.page.downloadScreenshot(); });
// The file's bytes are read, the file is unlinked, and only then are the bytes offered. The
// extension is whatever follows the path's last dot.
EM_JS(void, js_download_file, (const char* path, const char* type), {
  const name = UTF8ToString(path);
  const bytes = FS.readFile(name);
  FS.unlink(name);
  Module.page.offerFile(bytes, name.split(".").pop(), UTF8ToString(type));
});
// slice copies the bytes, unlike the subarray views around it.
EM_JS(void, js_offer_file, (const uint8_t* bytes, int count, const char* extension, const char* type), {
  Module.page.offerFile(HEAPU8.slice(bytes, bytes + count), UTF8ToString(extension), UTF8ToString(type));
});
EM_JS(void, js_offer_picture, (const uint8_t* rgb, int width, int height), {
  Module.page.offerPicture(HEAPU8.subarray(rgb, rgb + width * height * 3), width, height);
});
EM_JS(double, js_sound_queued, (), { return Module.page.soundQueued(); });
// pcm >> 1 indexes HEAP16 by 16-bit sample, so count is in samples, not bytes.
EM_JS(void, js_play_sound, (const int16_t* pcm, int count), {
  Module.page.playSound(HEAP16.subarray(pcm >> 1, (pcm >> 1) + count));
});
EM_JS(void, js_wake_sound, (), { Module.page.wakeSound(); });
EM_JS(void, js_rest_sound, (), { Module.page.restSound(); });
// The program waits here until the page's promise resolves, and the result is whether input came.
EM_ASYNC_JS(int, js_wait, (int ms), { return await Module.page.wait(ms); });
EM_JS(double, js_now_ms, (), { return performance.now(); });
EM_JS(void, js_show_closing_page, (const uint32_t* code_points, int count), {
  Module.page.closed(Module.textOf(HEAPU32.subarray(code_points >> 2, (code_points >> 2) + count)));
});
EM_JS(void, js_announce, (const uint32_t* code_points, int count, int asking), {
  Module.page.announce(Module.textOf(HEAPU32.subarray(code_points >> 2, (code_points >> 2) + count)), asking !== 0);
});
// An empty text gives an empty list of lines rather than one empty line.
EM_JS(void, js_show_words, (const uint32_t* code_points, int count, int choosing), {
  const text = Module.textOf(HEAPU32.subarray(code_points >> 2, (code_points >> 2) + count));
  Module.page.showWords(text === "" ? [] : text.split("\n"), choosing !== 0);
});
// clang-format on

namespace page {

KeyEvent NextKey() {
  // stringToUTF8 cuts a longer name or text to fit, keeping room for the closing zero.
  char name[32] = {}, text[16] = {};
  const int bits = js_next_key(name, sizeof name, text, sizeof text);
  KeyEvent key;
  // A kind of kNone with empty name and text tells the caller that no key was waiting.
  if (bits == 0) return key;
  // 16 comes alone for an Alt release, so it is tested before the bits. Any other nonzero value
  // has bit 1 set and is a key down.
  key.kind = bits == 16 ? KeyEvent::kAltUp : KeyEvent::kDown;
  key.name = name;
  key.text = text;
  key.shift = (bits & 2) != 0;
  key.ctrl = (bits & 4) != 0;
  key.alt = (bits & 8) != 0;
  return key;
}

Pointer ReadPointer() {
  int values[6] = {};
  js_read_pointer(values);
  Pointer pointer;
  pointer.client = Point{values[0], values[1]};
  pointer.over = values[2] != 0;
  // values[3..5] are the left, middle and right buttons, in that order.
  for (int b = 0; b < 3; ++b) pointer.held[b] = values[3 + b] != 0;
  return pointer;
}

std::optional<PageClick> NextClick() {
  int values[3] = {};
  if (js_next_click(values) == 0) return std::nullopt;
  return PageClick{values[0], Point{values[1], values[2]}};
}

WindowSize PageSize() {
  int size[2] = {};
  js_page_size(size);
  return WindowSize{size[0], size[1]};
}

void PutRows(const uint8_t* rgba, int width, int height, int first_row, int end_row, const PictureArea& area) {
  // The order x, y, width, height is the order js_put_rows reads back from HEAP32.
  const int place[4] = {area.x, area.y, area.width, area.height};
  js_put_rows(rgba, width, height, first_row, end_row, place);
}

void HideScreen() { js_hide_screen(); }
void HideSystemPointer() { js_hide_system_pointer(); }
void PlacePointer(const uint8_t* rgba, int width, int height, Point at, WindowSize picture) {
  js_place_pointer(rgba, width, height, at.x, at.y, picture.width, picture.height);
}
void ToggleFullscreen() { js_toggle_fullscreen(); }
void DownloadScreenshot() { js_download_screenshot(); }
void DownloadFile(const std::string& path, const std::string& mime_type) {
  js_download_file(path.c_str(), mime_type.c_str());
}
void OfferFile(const std::vector<uint8_t>& bytes, const std::string& extension, const std::string& mime_type) {
  js_offer_file(bytes.data(), static_cast<int>(bytes.size()), extension.c_str(), mime_type.c_str());
}
// js_offer_picture views width*height*3 bytes from rgb, so rgb must hold that many.
void OfferPicture(const RgbPicture& picture) { js_offer_picture(picture.rgb.data(), picture.width, picture.height); }

double SoundQueuedSeconds() { return js_sound_queued(); }
void PlaySound(const std::vector<int16_t>& pcm) {
  // An empty buffer calls nothing, so the page is never handed a sound of no samples.
  if (!pcm.empty()) js_play_sound(pcm.data(), static_cast<int>(pcm.size()));
}

void WakeSound() { js_wake_sound(); }
void RestSound() { js_rest_sound(); }

// Any nonzero result from the page's wait counts as input.
bool Wait(int ms) { return js_wait(ms) != 0; }
// The page's own clock, performance.now, in milliseconds.
double NowMs() { return js_now_ms(); }

// The program's text is code page 437; line ends and the rest of ASCII stand
// as they are, as on a terminal.
static std::vector<uint32_t> CodePointsOf(const std::string& text) {
  std::vector<uint32_t> code_points;
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    // Bytes below 128 pass unchanged, so 'A' stays 65 and a newline stays a newline; only higher
    // bytes go through the table.
    code_points.push_back(byte < 128 ? byte : Cp437ToUnicode(byte));
  }
  return code_points;
}

void ShowClosingPage(const std::string& text) {
  const std::vector<uint32_t> code_points = CodePointsOf(text);
  js_show_closing_page(code_points.data(), static_cast<int>(code_points.size()));
}

void Announce(const std::string& text, bool asking) {
  const std::vector<uint32_t> code_points = CodePointsOf(text);
  // asking goes as 1 or 0, and the page reads it back with !== 0.
  js_announce(code_points.data(), static_cast<int>(code_points.size()), asking ? 1 : 0);
}

void ShowWords(const std::vector<std::string>& lines, bool choosing) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  const std::vector<uint32_t> code_points = CodePointsOf(text);
  // choosing goes as 1 or 0, read back by the page the same way.
  js_show_words(code_points.data(), static_cast<int>(code_points.size()), choosing ? 1 : 0);
}

}  // namespace page
