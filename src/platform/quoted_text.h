// Outside text (a line of a settings file, a key-script token) quoted in a
// one-line message.
#pragma once

#include <cstddef>
#include <string>

// At most max_chars characters of text, each control byte and each byte
// outside ASCII shown as \xNN, and "..." where it was cut: quoted whole, a
// long line would bury the message and escape sequences would reach the
// terminal.
std::string QuotedExcerpt(const std::string& text, size_t max_chars = 40);
