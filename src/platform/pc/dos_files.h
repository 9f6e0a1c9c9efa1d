// Files as the PC kept them: a name finds its file whatever the case of either,
// and a file that is written is replaced whole or not at all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The entry (file or folder) that relative names under base, each part of it
// matched without regard to case; an exact match is preferred.
std::optional<std::string> FindWithoutCase(const std::string& base, const std::string& relative);

// Reads a plain file whole into text. A FIFO, socket or device named like a
// file is refused at once rather than waited on, and so is a file larger than
// max_bytes. Gives the reason of a failure, empty on success.
std::string ReadPlainFile(const std::string& path, size_t max_bytes, std::string& text);

// Writes bytes to a new file beside path, made exclusively (never through a
// link planted there), and renames it over path once it is on disk, so a
// reader finds the old file or the new one, never a part. The new file keeps
// the old one's permissions; a file the user may not write is never replaced.
// False on failure, with the reason in error; any old file is then as it was.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& error);

// The lines of a text file, ended by CR LF or LF; a last line without its end
// counts too.
std::vector<std::string> PlainLines(const std::string& text);
