#include "platform/midi/jack_port.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <iostream>
#include <limits>
#include <mutex>
#include <thread>

#include "platform/midi/midi_cycle.h"
#include "platform/midi/midi_schedule.h"

namespace {

// A message on its way to the process cycle, due at JACK's clock.
struct Queued {
  int64_t at_us;
  HeldNotes::Message bytes;
};
// A message from the keyboard on its way to the editor; a longer one (SysEx) is never a note.
struct Played {
  uint8_t size;
  uint8_t bytes[3];
};

// Seconds of five players' chords, handed over as they are queued, and a flood of keys.
constexpr size_t kQueuedMessages = 1024, kPlayedMessages = 64;
// How long a change of port or the end waits for the cycle that lets every note go.
constexpr auto kLetGoWait = std::chrono::milliseconds(250);

void Say(const std::string& line) { std::cerr << "plinkart: " << line << "\n"; }

// The library's own complaints (no server to join) would be many lines where one says it all.
void Quiet(const char*) {}

int64_t SteadyUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Other clients' MIDI ports that take messages (JackPortIsInput) or give them.
std::vector<std::string> PortNames(jack_client_t* client, unsigned long flags) {
  std::vector<std::string> names;
  const char** const ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
  for (const char** port = ports; port != nullptr && *port != nullptr; ++port)
    if (!IsOurPort(*port)) names.emplace_back(*port);
  jack_free(static_cast<void*>(ports));
  return names;
}

// Three threads meet here: the program's (every MidiPort call), JACK's process
// cycle (Cycle: never a lock nor an allocation, only the two rings and the
// atomics) and JACK's notification thread (a port gone, the server gone).
class JackPort final : public MidiPort {
 public:
  explicit JackPort(jack_client_t* client)
      : client_(client),
        out_(jack_port_register(client, kMidiClientName, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0)),
        in_(jack_port_register(client, (std::string(kMidiClientName) + " in").c_str(), JACK_DEFAULT_MIDI_TYPE,
                               JackPortIsInput, 0)),
        queued_(jack_ringbuffer_create(kQueuedMessages * sizeof(Queued))),
        played_(jack_ringbuffer_create(kPlayedMessages * sizeof(Played))) {
    jack_ringbuffer_mlock(queued_);
    jack_ringbuffer_mlock(played_);
    jack_set_process_callback(
        client, [](jack_nframes_t frames, void* self) { return static_cast<JackPort*>(self)->Cycle(frames); }, this);
    jack_set_port_registration_callback(
        client,
        [](jack_port_id_t port, int registered, void* self) {
          if (!registered) static_cast<JackPort*>(self)->PortGone(port);
        },
        this);
    jack_on_shutdown(
        client,
        [](void* self) {
          static_cast<JackPort*>(self)->server_gone_ = true;
          Say("the JACK server went away; the music plays on without live MIDI");
        },
        this);
    ready_ = out_ != nullptr && in_ != nullptr && jack_activate(client) == 0;
  }

  ~JackPort() override {
    if (ready_) LetGo();
    jack_client_close(client_);
    jack_ringbuffer_free(queued_);
    jack_ringbuffer_free(played_);
  }

  bool Ready() const { return ready_; }

  std::vector<std::string> Outputs() override {
    return server_gone_ ? std::vector<std::string>{} : PortNames(client_, JackPortIsInput);
  }
  std::vector<std::string> Inputs() override {
    return server_gone_ ? std::vector<std::string>{} : PortNames(client_, JackPortIsOutput);
  }

  bool ConnectOutput(const std::string& name) override {
    LetGo();
    std::string old;
    {
      std::lock_guard<std::mutex> lock(output_mutex_);
      old.swap(output_);
    }
    if (!old.empty()) jack_disconnect(client_, jack_port_name(out_), old.c_str());
    if (name.empty()) return true;
    if (!Connected(jack_port_name(out_), name, "cannot connect to the MIDI port '" + name + "'")) return false;
    std::lock_guard<std::mutex> lock(output_mutex_);
    output_ = name;
    return true;
  }

  bool ConnectInput(const std::string& name) override {
    if (!input_.empty()) jack_disconnect(client_, input_.c_str(), jack_port_name(in_));
    input_.clear();
    if (name.empty()) return true;
    if (!Connected(name, jack_port_name(in_), "cannot take notes from the MIDI port '" + name + "'")) return false;
    input_ = name;
    return true;
  }

  void Chord(const std::vector<int>& notes, double at_ms, double length_ms, bool channel_per_player) override {
    if (server_gone_) return;
    // The whole chord is handed over at once, its note-offs too: nothing but
    // the cycle has to wake when they are due. Its messages come sorted, and
    // none is sent before one handed over earlier (a chord heard a little
    // early starts where the one before ends).
    schedule_.Chord(notes, at_ms, length_ms, channel_per_player);
    const std::vector<TimedMessage> messages = schedule_.TakeDue(std::numeric_limits<double>::infinity());
    // JACK's clock is not ours: Debian's JACK counts CLOCK_MONOTONIC_RAW, which
    // the kernel does not slew as it does our CLOCK_MONOTONIC (263 ms apart on
    // the machine this was written on, and drifting by up to 0.05 %). Their
    // difference is taken afresh for every chord.
    const int64_t jack_minus_ours_us = static_cast<int64_t>(jack_get_time()) - SteadyUs();
    // A cycle stalled for seconds: the chord is dropped whole, so that no note is left on.
    if (jack_ringbuffer_write_space(queued_) < messages.size() * sizeof(Queued)) return;
    for (const TimedMessage& message : messages) {
      last_at_us_ = std::max<int64_t>(last_at_us_, std::llround(message.at_ms * 1000) + jack_minus_ours_us);
      const Queued queued{last_at_us_, message.bytes};
      jack_ringbuffer_write(queued_, reinterpret_cast<const char*>(&queued), sizeof queued);
    }
  }

  void AllNotesOff() override { LetGo(); }

  std::optional<int> TakeNote() override {
    Played played{};
    while (jack_ringbuffer_read(played_, reinterpret_cast<char*>(&played), sizeof played) == sizeof played)
      if (const std::optional<int> note = NoteOnOf({played.bytes, played.bytes + played.size})) return note;
    return std::nullopt;
  }

 private:
  // Whether `from` is connected to `to` (already, or now); `cannot` said when not.
  bool Connected(const std::string& from, const std::string& to, const std::string& cannot) {
    const int result = jack_connect(client_, from.c_str(), to.c_str());
    if (result == 0 || result == EEXIST) return true;
    Say(cannot);
    return false;
  }

  // Asks the cycle to drop what waits and let every held note go, and waits
  // until it has (or the server stopped answering).
  void LetGo() {
    const unsigned asked = ++let_go_asked_;
    const auto give_up = std::chrono::steady_clock::now() + kLetGoWait;
    while (!server_gone_ && static_cast<int>(let_go_done_ - asked) < 0 && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // The notification thread, when a port went: ours told once, its notes let
  // go. The server tells while the port still answers to its name.
  void PortGone(jack_port_id_t id) {
    const jack_port_t* const port = jack_port_by_id(client_, id);
    if (port == nullptr) return;
    const std::string name = jack_port_name(port);
    {
      std::lock_guard<std::mutex> lock(output_mutex_);
      if (output_ != name) return;
      output_.clear();
    }
    Say("the MIDI port '" + name + "' went away; the music plays on");
    ++let_go_asked_;
  }

  // JACK's process cycle. With nothing queued it only empties the output and
  // looks at the input.
  int Cycle(jack_nframes_t frames) {
    void* const out = jack_port_get_buffer(out_, frames);
    jack_midi_clear_buffer(out);
    Receive(frames);
    const unsigned asked = let_go_asked_;
    if (asked != let_go_done_) {
      jack_ringbuffer_read_advance(queued_, jack_ringbuffer_read_space(queued_) / sizeof(Queued) * sizeof(Queued));
      held_.Release([&](const HeldNotes::Message& off) { jack_midi_event_write(out, 0, off.data(), off.size()); });
      let_go_done_ = asked;
    }
    if (jack_ringbuffer_read_space(queued_) < sizeof(Queued)) return 0;
    jack_nframes_t cycle_frame = 0;
    jack_time_t cycle_start_us = 0, next_cycle_us = 0;
    float period_us = 0;
    if (jack_get_cycle_times(client_, &cycle_frame, &cycle_start_us, &next_cycle_us, &period_us) != 0) return 0;
    uint32_t frame = 0;
    Queued queued{};
    while (jack_ringbuffer_peek(queued_, reinterpret_cast<char*>(&queued), sizeof queued) == sizeof queued) {
      const std::optional<uint32_t> at =
          FrameInCycle(queued.at_us, static_cast<int64_t>(cycle_start_us), static_cast<int64_t>(next_cycle_us), frames);
      if (!at) break;
      frame = std::max(frame, *at);
      // A full buffer keeps the rest for the next cycle.
      if (jack_midi_event_write(out, frame, queued.bytes.data(), queued.bytes.size()) != 0) break;
      held_.Sent(queued.bytes);
      jack_ringbuffer_read_advance(queued_, sizeof queued);
    }
    return 0;
  }

  void Receive(jack_nframes_t frames) {
    void* const in = jack_port_get_buffer(in_, frames);
    const uint32_t count = jack_midi_get_event_count(in);
    for (uint32_t i = 0; i < count; ++i) {
      jack_midi_event_t event;
      if (jack_midi_event_get(&event, in, i) != 0 || event.size > sizeof Played::bytes) continue;
      Played played{static_cast<uint8_t>(event.size), {}};
      std::copy_n(event.buffer, event.size, played.bytes);
      if (jack_ringbuffer_write_space(played_) >= sizeof played)
        jack_ringbuffer_write(played_, reinterpret_cast<const char*>(&played), sizeof played);
    }
  }

  jack_client_t* const client_;
  jack_port_t* const out_;
  jack_port_t* const in_;
  jack_ringbuffer_t* const queued_;  // the program's thread writes, the cycle reads
  jack_ringbuffer_t* const played_;  // the cycle writes, the program's thread reads
  bool ready_ = false;
  std::atomic<bool> server_gone_{false};
  // Asked by the program's thread or the notification thread, done by the cycle.
  std::atomic<unsigned> let_go_asked_{0}, let_go_done_{0};
  HeldNotes held_;  // the cycle's own
  // The program's thread's own:
  MidiSchedule schedule_;
  int64_t last_at_us_ = 0;  // where the last message handed over is due
  std::string input_;
  std::mutex output_mutex_;  // the output's name, which the notification thread clears
  std::string output_;
};

}  // namespace

std::unique_ptr<MidiPort> OpenJackMidiPort() {
  jack_set_error_function(Quiet);
  jack_set_info_function(Quiet);
  jack_status_t status;
  jack_client_t* const client = jack_client_open(kMidiClientName, JackNoStartServer, &status);
  if (client == nullptr) return nullptr;
  auto port = std::make_unique<JackPort>(client);
  if (!port->Ready()) return nullptr;
  return port;
}
