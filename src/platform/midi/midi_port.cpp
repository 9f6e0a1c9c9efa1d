/*
 * Finds the port a user's name means and tells the program's own ports apart from others. Both
 * work by plain string tests on the names they are given.
 */
#include "platform/midi/midi_port.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

std::string FindPort(const std::vector<std::string>& ports, const std::string& wanted, std::string& why) {
  // An exact name wins even when other names also hold it, so 'Synth' picks 'Synth' over 'Synth
  // 2'.
  if (std::find(ports.begin(), ports.end(), wanted) != ports.end()) return wanted;
  std::vector<std::string> holding;
  for (const std::string& port : ports)
    if (Lower(port).find(Lower(wanted)) != std::string::npos) holding.push_back(port);
  // A match is taken only when it is the sole one; two matches are refused rather than guessed
  // between.
  if (holding.size() == 1) return holding.front();
  why = holding.empty() ? "no MIDI port is named '" + wanted + "'"
                        : "'" + wanted + "' names " + std::to_string(holding.size()) + " MIDI ports";
  return "";
}

const char* const kMidiClientName = "Plinkart";

bool IsOurPort(const std::string& port) {
  const std::string name = kMidiClientName;
  // 'Plinkart:0' and 'Plinkart-01' are ours, but 'Plinkart' alone and 'Plinkartist' are not, since
  // a ':' or '-' must follow the name.
  return port.rfind(name, 0) == 0 && port.size() > name.size() &&
         (port[name.size()] == ':' || port[name.size()] == '-');
}
