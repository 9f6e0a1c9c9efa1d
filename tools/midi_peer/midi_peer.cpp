// The live MIDI tests' other end: a JACK MIDI client of their own.
//   midi_peer receive CLIENT: an input port CLIENT:in; prints "ready", then each
//     message as "MS HEX..." (MS: the steady clock, as the program's), flushed.
//     A line "close" on standard input takes the port away ("closed").
//   midi_peer send CLIENT: an output port CLIENT:out; prints "ready", then sends
//     each line of standard input (hex bytes) as one message.
// Ends at the end of standard input.
#include <RtMidi.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Print(double, std::vector<unsigned char>* message, void*) {
  std::string line = std::to_string(NowMs());
  char hex[4];
  for (unsigned char byte : *message) {
    std::snprintf(hex, sizeof hex, " %02x", byte);
    line += hex;
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

int Receive(const std::string& client) {
  RtMidiIn in(RtMidi::UNIX_JACK, client);
  in.ignoreTypes(false, true, true);
  in.setCallback(Print);
  in.openVirtualPort("in");
  std::printf("ready\n");
  std::fflush(stdout);
  for (std::string line; std::getline(std::cin, line);) {
    if (line != "close") continue;
    in.closePort();
    std::printf("closed\n");
    std::fflush(stdout);
  }
  return 0;
}

int Send(const std::string& client) {
  RtMidiOut out(RtMidi::UNIX_JACK, client);
  out.openVirtualPort("out");
  std::printf("ready\n");
  std::fflush(stdout);
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream in(line);
    std::vector<unsigned char> message;
    for (unsigned byte; in >> std::hex >> byte;) message.push_back(static_cast<unsigned char>(byte));
    if (!message.empty()) out.sendMessage(&message);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode == "receive") return Receive(argv[2]);
  if (mode == "send") return Send(argv[2]);
  std::cerr << "usage: midi_peer receive|send CLIENT\n";
  return 2;
}
