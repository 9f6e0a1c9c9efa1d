/*
 * Gives standard output as one shared sink, and writes prefixed complaint lines to standard error.
 */
#include "platform/text_sink.h"

TextSink& StandardOutput() {
  static FileSink out(stdout);
  return out;
}

void Complain(const std::string& text) {
  const std::string line = "plinkart: " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}
