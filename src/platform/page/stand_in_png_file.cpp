// The page's build has no PNG library: the page's canvas makes its
// screenshots (Ctrl-F5). Nothing in the page asks for a PNG file here.
#include <stdexcept>

#include "platform/files/png_file.h"

namespace {

[[noreturn]] void NoPng(const std::string& path) {
  throw std::runtime_error("cannot write " + path + ": PNG files come from the page's canvas in a browser");
}

}  // namespace

void WritePng(const std::string& path, const RgbPicture&) { NoPng(path); }
void WriteScreenPng(const std::string& path, const raster::Raster&) { NoPng(path); }
RgbPicture ReadPng(const std::string& path) {
  throw std::runtime_error("cannot read " + path + ": no PNG reader in a browser");
}
