// The mouse driver's programming interface: one call with four registers, and
// the named operations the program uses, each one call.
#pragma once

#include <cstdint>

// The pointer as the editor last read it.
struct MouseRecord {
  int16_t MouseX = 0;
  int16_t MouseY = 0;
  bool LeftButton = false;
  bool MiddleButton = false;
  bool RightButton = false;
};

extern MouseRecord Pointer;

bool MousePresent();
void MouseCall(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx);
void MouseReset();
void MouseShow();
void MouseHide();
void MouseStatus(int16_t& x, int16_t& y, bool& left, bool& middle, bool& right);
// MouseStatus into the recorded pointer state.
void ReadPointer();
void MouseSetPosition(int x, int y);
void MouseSetXRange(int low, int high);
void MouseSetYRange(int low, int high);
// A screen that does not read the buttons has closed: see Platform::ForgetClicks.
void ForgetClicks();
