// Paths as plain strings and the few questions the program asks of a folder,
// answered by POSIX calls: std::filesystem brings much of its library into the
// page's program for the same answers.
#pragma once

#include <string>
#include <vector>

// name under folder; a name from the root stands alone, as does one under "".
std::string JoinPath(const std::string& folder, const std::string& name);
// What follows the last '/': "" for a path that ends in one.
std::string FileNameOf(const std::string& path);
// The folder holding path: "." for a bare name.
std::string FolderOf(const std::string& path);
// The names between the '/'s, the empty ones left out.
std::vector<std::string> PathParts(const std::string& path);

// Whether something is there, following links; false too when it cannot be told.
bool Exists(const std::string& path);
bool IsFolder(const std::string& path);
bool IsPlainFile(const std::string& path);

// The names in a folder, in the folder's own order, without "." and "..";
// none when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder);
