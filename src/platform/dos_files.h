// Files as the PC kept them: a name finds its file whatever the case of either,
// and a file that is written is replaced whole or not at all.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The entry (file or folder) that relative names under base, each part of it
// matched without regard to case; an exact match is preferred.
std::optional<std::filesystem::path> FindWithoutCase(const std::filesystem::path& base,
                                                     const std::filesystem::path& relative);

// Writes bytes to a temporary file beside path and renames it over path, so a
// reader finds the old file or the new one, never a part. False on failure,
// with the reason in error; any old file is then left as it was.
bool ReplaceFile(const std::filesystem::path& path, const std::string& bytes, std::string& error);
