/*
 * Emulates the register interface of a DOS mouse driver over the platform's mouse. MouseCall takes
 * a function number in ax and its arguments in cx and dx, and writes results back into the same
 * registers; each named operation is one such call. Status packs the buttons into bits 1, 2 and 4
 * of bx, MouseStatus unpacks them, and ReadPointer stores the result in the shared Pointer record.
 */
#include "toolkit/mouse.h"

#include "platform/machine.h"
#include "toolkit/program_records.h"

PROGRAM_RECORD(MouseRecord, Pointer);

namespace {

// clang-format off
enum MouseFunction : uint16_t { kReset = 0, kShow = 1, kHide = 2, kStatus = 3, kSetPosition = 4, kXRange = 7, kYRange = 8 };
// clang-format on

void Call(uint16_t function, uint16_t cx = 0, uint16_t dx = 0) {
  uint16_t ax = function, bx = 0;
  MouseCall(ax, bx, cx, dx);
}

}  // namespace

bool MousePresent() { return Pc().MousePresent(); }

void MouseCall(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx) {
  Platform& pc = Pc();
  // Coordinates travel as 16-bit registers and are read as signed, so a position of -1 sent as
  // 0xFFFF arrives as -1.
  const int16_t x = static_cast<int16_t>(cx), y = static_cast<int16_t>(dx);
  switch (ax) {
    case kReset:
      pc.MouseReset();
      ax = 0xFFFF;  // a driver is installed
      bx = 3;       // buttons
      break;
    case kShow: pc.MouseShow(); break;
    case kHide: pc.MouseHide(); break;
    case kStatus: {
      const MouseState state = pc.Mouse();
      bx = static_cast<uint16_t>((state.left ? 1 : 0) | (state.right ? 2 : 0) | (state.middle ? 4 : 0));
      cx = static_cast<uint16_t>(state.x);
      dx = static_cast<uint16_t>(state.y);
      break;
    }
    case kSetPosition: pc.MouseSetPosition(x, y); break;
    case kXRange: pc.MouseSetXRange(x, y); break;
    case kYRange: pc.MouseSetYRange(x, y); break;
    // Any other function number leaves all four registers as they were.
    default: break;
  }
}

void MouseReset() { Call(kReset); }
void MouseShow() { Call(kShow); }
void MouseHide() { Call(kHide); }
void ForgetClicks() { Pc().ForgetClicks(); }

void MouseStatus(int16_t& x, int16_t& y, bool& left, bool& middle, bool& right) {
  uint16_t ax = kStatus, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
  x = static_cast<int16_t>(cx);
  y = static_cast<int16_t>(dx);
  // The bit order matches the packing in MouseCall: for example, bx 5 means left and middle
  // pressed and right not pressed.
  left = bx & 1;
  right = bx & 2;
  middle = bx & 4;
}

void ReadPointer() {
  MouseStatus(Pointer.MouseX, Pointer.MouseY, Pointer.LeftButton, Pointer.MiddleButton, Pointer.RightButton);
}

// Positions and range limits are passed as their low 16 bits, so values outside the int16_t range
// wrap.
void MouseSetPosition(int x, int y) { Call(kSetPosition, static_cast<uint16_t>(x), static_cast<uint16_t>(y)); }
void MouseSetXRange(int low, int high) { Call(kXRange, static_cast<uint16_t>(low), static_cast<uint16_t>(high)); }
void MouseSetYRange(int low, int high) { Call(kYRange, static_cast<uint16_t>(low), static_cast<uint16_t>(high)); }
