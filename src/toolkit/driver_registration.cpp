/*
 * Registers each built-in driver and font by name with the graphics library. At the first refusal
 * it prints the library's error and ends the program.
 */
#include "toolkit/driver_registration.h"

#include "platform/machine.h"
#include "toolkit/program_exit.h"

void RegisterBuiltInGraphics() {
  raster::Raster& gfx = Gfx();
  struct Item {
    const char* name;
    bool is_font;
  };
  static const Item kItems[] = {{"cga", false}, {"egavga", false}, {"herc", false}, {"triplex", true}, {"small", true}};
  for (const Item& item : kItems) {
    const int result = item.is_font ? gfx.RegisterFont(item.name) : gfx.RegisterDriver(item.name);
    // A negative result is a refusal, and AbortGraphics throws, so the items after it are never
    // tried.
    if (result < 0) AbortGraphics(item.name);
  }
}

void AbortGraphics(const std::string& name) {
  raster::Raster& gfx = Gfx();
  // The message comes from the library's last result, so it has to be read straight after the call
  // that failed.
  Pc().Console() << name << ": " << raster::Raster::ErrorMessage(gfx.GraphResult()) << "\n";
  throw ProgramExit{1};
}
