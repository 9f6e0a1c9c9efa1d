// The live MIDI tests' JACK client at the other end of the program's ports.
//   midi_peer receive CLIENT: an input port CLIENT:input; each message as a line
//     "US: HEX HEX ...", US the microseconds of JACK's clock at which it was
//     due: when its cycle really began, plus its frame. Not the server's
//     smoothed cycle times, which after a cycle missed under load take many
//     cycles to come back, stretching and shrinking every note meanwhile.
//   midi_peer send CLIENT: an output port CLIENT:output; each line of
//     standard input (hex bytes) sent as one message, in the next cycle.
// Both print "ready" once the port is there, and end at SIGTERM (receive)
// or at the end of standard input (send).
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Stamped {
  jack_time_t us;
  uint8_t size;
  uint8_t bytes[3];
};

jack_client_t* client = nullptr;
jack_port_t* port = nullptr;
jack_ringbuffer_t* ring = nullptr;
std::atomic<bool> stop{false};

int Receive(jack_nframes_t frames, void*) {
  void* buffer = jack_port_get_buffer(port, frames);
  jack_nframes_t cycle_frame;
  jack_time_t cycle_start, next_start;
  float period_us;
  if (jack_get_cycle_times(client, &cycle_frame, &cycle_start, &next_start, &period_us) != 0) return 0;
  for (uint32_t i = 0, n = jack_midi_get_event_count(buffer); i < n; ++i) {
    jack_midi_event_t event;
    if (jack_midi_event_get(&event, buffer, i) != 0) continue;
    const auto at = cycle_start + static_cast<jack_time_t>(period_us * static_cast<float>(event.time) / frames);
    Stamped stamped{at, uint8_t(event.size > 3 ? 3 : event.size), {}};
    for (int b = 0; b < stamped.size; ++b) stamped.bytes[b] = event.buffer[b];
    if (jack_ringbuffer_write_space(ring) >= sizeof stamped)
      jack_ringbuffer_write(ring, reinterpret_cast<const char*>(&stamped), sizeof stamped);
  }
  return 0;
}

int Send(jack_nframes_t frames, void*) {
  void* buffer = jack_port_get_buffer(port, frames);
  jack_midi_clear_buffer(buffer);
  Stamped message;
  while (jack_ringbuffer_read_space(ring) >= sizeof message) {
    jack_ringbuffer_read(ring, reinterpret_cast<char*>(&message), sizeof message);
    jack_midi_event_write(buffer, 0, message.bytes, message.size);
  }
  return 0;
}

bool Open(const char* name, bool receive) {
  client = jack_client_open(name, JackNoStartServer, nullptr);
  if (client == nullptr) return false;
  ring = jack_ringbuffer_create(1 << 16);
  port = jack_port_register(client, receive ? "input" : "output", JACK_DEFAULT_MIDI_TYPE,
                            receive ? JackPortIsInput : JackPortIsOutput, 0);
  jack_set_process_callback(client, receive ? Receive : Send, nullptr);
  if (port == nullptr || jack_activate(client) != 0) return false;
  std::printf("ready\n");
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode != "receive" && mode != "send") {
    std::cerr << "usage: midi_peer receive|send CLIENT\n";
    return 2;
  }
  if (!Open(argv[2], mode == "receive")) {
    std::cerr << "midi_peer: no JACK server to join\n";
    return 1;
  }
  if (mode == "send") {
    for (std::string line; std::getline(std::cin, line);) {
      std::istringstream in(line);
      Stamped message{0, 0, {}};
      for (unsigned byte; message.size < 3 && in >> std::hex >> byte;) message.bytes[message.size++] = uint8_t(byte);
      if (message.size > 0) jack_ringbuffer_write(ring, reinterpret_cast<const char*>(&message), sizeof message);
    }
  } else {
    std::signal(SIGTERM, [](int) { stop = true; });
    while (!stop) {
      Stamped stamped;
      while (jack_ringbuffer_read_space(ring) >= sizeof stamped) {
        jack_ringbuffer_read(ring, reinterpret_cast<char*>(&stamped), sizeof stamped);
        std::printf("%llu:", static_cast<unsigned long long>(stamped.us));
        for (int b = 0; b < stamped.size; ++b) std::printf(" %02x", stamped.bytes[b]);
        std::printf("\n");
      }
      std::fflush(stdout);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // What was handed over leaves before the port goes.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  jack_client_close(client);
  return 0;
}
