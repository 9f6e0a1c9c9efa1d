// The resident mouse driver as the program sees it, kept once for both
// machines: the pointer held inside the ranges the program set, the buttons,
// and the show/hide counter (the pointer shows while the counter is 0, and a
// reset leaves it hidden at -1, as the driver did).
#pragma once

#include "platform/platform.h"

class MouseDriver {
 public:
  void Reset(int max_x, int max_y);
  void Show() {
    if (counter_ < 0) ++counter_;
  }
  void Hide() { --counter_; }
  bool Visible() const { return counter_ >= 0; }
  void SetXRange(int low, int high);
  void SetYRange(int low, int high);
  // The program or the hardware put the pointer here; it is held within the ranges.
  void SetPosition(int x, int y);
  void SetButtons(bool left, bool middle, bool right);
  MouseState Status() const { return state_; }

 private:
  MouseState state_;
  int counter_ = -1;
  int x_low_ = 0, x_high_ = 639, y_low_ = 0, y_high_ = 479;
};
