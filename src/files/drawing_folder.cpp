/*
 * Keeps the drawing folder: it checks names, looks them up without regard to case, lists the
 * folder sorted by name, and makes the folder on the first start. Case is compared through Lower,
 * which changes only the ASCII letters A to Z. PrepareDrawingFolder first makes the folder, then
 * moves in loose drawings from the current folder, then copies in the shipped examples.
 * CopyIntoFolder skips any name that is already present in any case, so a user's loose file keeps
 * its name over a shipped example with the same name.
 */
#include "files/drawing_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "files/drawing_files.h"
#include "platform/files/file_paths.h"
#include "platform/machine.h"
#include "platform/text_sink.h"
#include "toolkit/data_folder.h"
#include "toolkit/program_exit.h"

const char* const kDrawingFolder = "drawing";

namespace {

const char* const kPictureEnding = ".pic";
const char* const kTemplateEnding = ".tem";

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool EndsWithAnyCase(const std::string& name, const std::string& ending) {
  return name.size() >= ending.size() && Lower(name.substr(name.size() - ending.size())) == Lower(ending);
}

// Names that differ only in case are ordered by their plain bytes, so "A.pic" comes before "a.pic"
// and the order is the same on every listing.
bool ByNameAnyCase(const std::string& a, const std::string& b) {
  const std::string la = Lower(a), lb = Lower(b);
  return la != lb ? la < lb : a < b;
}

// The plain names of a folder's entries; none when it cannot be read.
std::vector<std::string> EntryNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const std::string& name : FolderEntries(folder))
    if (IsPlainFileName(name)) names.push_back(name);
  std::sort(names.begin(), names.end(), ByNameAnyCase);
  return names;
}

// Loose files of one kind in the current folder.
std::vector<std::string> LooseDrawings(const std::string& ending) {
  std::vector<std::string> loose;
  for (const std::string& name : EntryNames("."))
    if (EndsWithAnyCase(name, ending) && IsPlainFile(name)) loose.push_back(name);
  return loose;
}

// Copies each file into the drawing folder unless a file of that name (any
// case) is there already; gives the names that reached it.
std::vector<std::string> CopyIntoFolder(const std::string& from, const std::vector<std::string>& names) {
  std::vector<std::string> copied;
  for (const std::string& name : names) {
    // A file whose copy fails is reported and left out, and the rest are still copied.
    if (!FindStoredName(name).empty()) continue;
    std::string bytes, reason = ReadWholeFile(JoinPath(from, name), bytes);
    if (reason.empty()) reason = WriteWholeFile(JoinPath(kDrawingFolder, name), bytes);
    if (reason.empty()) copied.push_back(name);
    else Complain(JoinPath(from, name) + " could not be copied into the drawing folder: " + reason);
  }
  return copied;
}

void MoveLooseDrawings() {
  const std::vector<std::string> pictures = LooseDrawings(kPictureEnding);
  const std::vector<std::string> templates = LooseDrawings(kTemplateEnding);
  const std::vector<std::string> copied_pictures = CopyIntoFolder(".", pictures);
  const std::vector<std::string> copied_templates = CopyIntoFolder(".", templates);
  // A loose file goes only once its copy is safely in the folder.
  for (const auto* copied : {&copied_templates, &copied_pictures}) {
    // Only names that reached the folder are removed. A loose file skipped because the folder
    // already has that name stays where it is.
    for (const std::string& name : *copied) std::remove(name.c_str());
  }
}

void CopyShippedDrawings() {
  const std::string shipped = ShippedDrawingsFolder();
  // With no shipped folder, there is nothing to copy.
  if (shipped.empty()) return;
  std::vector<std::string> drawings;
  for (const std::string& name : EntryNames(shipped))
    if (EndsWithAnyCase(name, kPictureEnding) || EndsWithAnyCase(name, kTemplateEnding)) drawings.push_back(name);
  CopyIntoFolder(shipped, drawings);
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto code = static_cast<unsigned char>(c);
    // Outside ASCII a typed name and a name on disk disagree on its bytes (the
    // keyboard gives code page 437, the disk holds UTF-8): such names are refused.
    if (c == '/' || c == '\\' || code < 32 || code >= 127) return false;
  }
  return true;
}

std::string TypeableFileName(const std::string& name, const std::string& ending, const std::string& fallback) {
  // The prompt takes 8 characters; a DOS name has no more before its ending.
  constexpr size_t kTypeableLength = 8;
  // The ending is removed whatever its case, and the lower-case ending is added back. For example,
  // "My Song!.PIC" with ".pic" keeps "MySong" and gives "MySong.pic". When no character is kept,
  // the fallback is used, cut to 8 characters.
  const std::string base = EndsWithAnyCase(name, ending) ? name.substr(0, name.size() - ending.size()) : name;
  std::string typeable;
  for (const char c : base) {
    const bool kept =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (kept && typeable.size() < kTypeableLength) typeable += c;
  }
  return (typeable.empty() ? fallback.substr(0, kTypeableLength) : typeable) + Lower(ending);
}

std::string FreeTypeableFileName(const std::string& name, const std::string& ending, const std::string& fallback) {
  const std::string first = TypeableFileName(name, ending, fallback);
  // The typeable name always ends in the lower-case ending, so cutting the ending's length off
  // leaves only the base.
  const std::string base = first.substr(0, first.size() - ending.size());
  for (int number = 1; number <= 999; ++number) {
    const std::string suffix = number == 1 ? "" : "-" + std::to_string(number);
    // The base is cut so that base and suffix together fit 8 characters. For example, "birthday"
    // with "-2" gives "birthd-2", and with "-100" the base is cut to "birt".
    std::string candidate = base.substr(0, 8 - suffix.size()) + suffix + Lower(ending);
    if (FindStoredName(candidate).empty()) return candidate;
  }
  return "";
}

std::string FindStoredName(const std::string& name) {
  // A name that is not plain is never joined to the folder path.
  if (!IsPlainFileName(name)) return "";
  // The exact spelling is tried first with a single check. The folder is listed only when that
  // check fails.
  if (Exists(JoinPath(kDrawingFolder, name))) return name;
  for (const std::string& entry : EntryNames(kDrawingFolder))
    if (Lower(entry) == Lower(name)) return entry;
  return "";
}

std::vector<std::string> StoredDrawings(const std::string& ending) {
  std::vector<std::string> drawings;
  for (const std::string& name : EntryNames(kDrawingFolder))
    if (name.size() > ending.size() && EndsWithAnyCase(name, ending)) drawings.push_back(name);
  return drawings;
}

std::string ShippedDrawingsFolder() { return ShippedDataFolder(kDrawingFolder); }

void PrepareDrawingFolder() {
  // Once the folder exists, nothing below is run again.
  if (IsFolder(kDrawingFolder)) return;
  TextSink& console = Pc().Console();
  console << "Making directory for song drawings \n";
  if (mkdir(kDrawingFolder, 0777) != 0) {
    console << "Sorry, I tried to make .\\drawing directory but failed.\n"
            << "Please clear the problem and try again.\n";
    // The program ends with exit code 1 without moving or copying anything.
    throw ProgramExit{1};
  }
  // Moving comes before copying, so the user's own files take a name before a shipped example can.
  MoveLooseDrawings();
  CopyShippedDrawings();
}
