#include "platform/page/web_midi_port.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/page/page_bridge.h"

namespace {

// Messages are handed to the browser this long before they are due, with
// their times, and it sends each at its time: longer than the program ever
// runs between two of its waits (see web_platform.cpp).
constexpr double kAheadMs = 50;
// Notes played and not yet taken by the editor; a flood beyond this is dropped.
constexpr size_t kHeldNotes = 64;
constexpr int kLongestMessage = 256;

WebMidiPort* page_port = nullptr;  // the port the page's pagehide lets go

}  // namespace

// Each function below runs in the page; Module.page.midi is midi.js's.
// clang-format off
EM_JS(int, js_midi_ports, (int outputs, char* names, int size), {
  return stringToUTF8(Module.page.midi.ports(outputs !== 0).join("\n"), names, size);
});
EM_JS(int, js_midi_connect, (int output, const char* name), {
  return Module.page.midi.connect(output !== 0, UTF8ToString(name)) ? 1 : 0;
});
EM_JS(void, js_midi_send, (int status, int data1, int data2, double at_ms), {
  Module.page.midi.send([status, data1, data2], at_ms);
});
EM_JS(double, js_midi_heard_ms, (), { return Module.page.midi.heardMs(); });
EM_JS(int, js_midi_next_message, (uint8_t* bytes, int size), {
  const message = Module.page.midi.received.shift();
  if (!message) return -1;
  HEAPU8.set(message.subarray(0, size), bytes);
  return Math.min(message.length, size);
});
EM_JS(int, js_midi_next_pick, (char* name, int size), {
  const pick = Module.page.midi.picks.shift();
  if (!pick) return -1;
  stringToUTF8(pick.name, name, size);
  return pick.output ? 1 : 0;
});
EM_JS(int, js_midi_output_gone, (), { return Module.page.midi.outputGone() ? 1 : 0; });
// clang-format on

namespace {

std::vector<std::string> Ports(bool outputs) {
  char names[4096] = {};
  js_midi_ports(outputs ? 1 : 0, names, sizeof names);
  // One name a line; not a string stream, which would bring every locale into the page's program.
  std::vector<std::string> ports;
  const std::string text = names;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    ports.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return ports;
}

}  // namespace

// A run starts connected to nothing, whatever the last run of the page used:
// the configuration names what it connects to.
WebMidiPort::WebMidiPort() {
  page_port = this;
  js_midi_connect(1, "");
  js_midi_connect(0, "");
}

WebMidiPort::~WebMidiPort() {
  Release();
  if (page_port == this) page_port = nullptr;
}

std::vector<std::string> WebMidiPort::Outputs() { return Ports(true); }
std::vector<std::string> WebMidiPort::Inputs() { return Ports(false); }

bool WebMidiPort::ConnectOutput(const std::string& name) {
  Release();
  return js_midi_connect(1, name.c_str()) != 0 || name.empty();
}

bool WebMidiPort::ConnectInput(const std::string& name) {
  notes_.clear();
  return js_midi_connect(0, name.c_str()) != 0 || name.empty();
}

// The chord is heard when the worklet plays it: it ends where the worklet's
// position puts its last sample, and starts where it puts the first, or
// where the last chord ends if that is later (the samples follow each
// other), so that the notes never drift from the sound as the audio clock
// drifts from the page's. The platform's time, by the clock, stands only
// while the page has no sound.
void WebMidiPort::Chord(const std::vector<int>& notes, double at_ms, double length_ms, bool channel_per_player) {
  const double heard_ms = js_midi_heard_ms();
  if (heard_ms >= 0) {
    const double end_ms = heard_ms + length_ms;
    at_ms = std::max(heard_ms, chord_end_ms_);
    length_ms = end_ms - at_ms;
  }
  schedule_.Chord(notes, at_ms, length_ms, channel_per_player);
  chord_end_ms_ = at_ms + length_ms;
  Hand(0);
}

void WebMidiPort::AllNotesOff() { Release(); }

std::optional<int> WebMidiPort::TakeNote() {
  uint8_t bytes[kLongestMessage];
  for (int count; (count = js_midi_next_message(bytes, sizeof bytes)) >= 0;)
    if (const std::optional<int> note = NoteOnOf(std::vector<uint8_t>(bytes, bytes + count)))
      if (notes_.size() < kHeldNotes) notes_.push_back(*note);
  if (notes_.empty()) return std::nullopt;
  const int note = notes_.front();
  notes_.pop_front();
  return note;
}

std::optional<MidiPort::Pick> WebMidiPort::TakePick() {
  char name[kLongestMessage] = {};
  const int output = js_midi_next_pick(name, sizeof name);
  if (output < 0) return std::nullopt;
  return Pick{output != 0, name};
}

void WebMidiPort::Hand(int ms) {
  // An output that went away hears its notes let go, should it hear anything.
  if (js_midi_output_gone()) {
    Release();
    js_midi_connect(1, "");
  }
  Send(schedule_.TakeDue(page::NowMs() + ms + kAheadMs));
}

void WebMidiPort::Send(const std::vector<TimedMessage>& messages) {
  for (const TimedMessage& message : messages) {
    js_midi_send(message.bytes[0], message.bytes[1], message.bytes[2], message.at_ms);
    handed_until_ms_ = std::max(handed_until_ms_, message.at_ms);
  }
}

// Every sounding note let go at once, and again after the last message the
// browser holds: one handed over already may start a note after now.
void WebMidiPort::Release() {
  const double now_ms = page::NowMs();
  const std::vector<TimedMessage> offs = schedule_.Release(now_ms);
  const double last_ms = handed_until_ms_;
  Send(offs);
  if (last_ms > now_ms)
    for (const TimedMessage& off : offs) js_midi_send(off.bytes[0], off.bytes[1], off.bytes[2], last_ms);
}

// The page is going away: no note may be left on.
extern "C" EMSCRIPTEN_KEEPALIVE void plinkart_midi_release() {
  if (page_port != nullptr) page_port->AllNotesOff();
}
