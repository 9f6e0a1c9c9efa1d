/*
 * Keeps the pointer inside the ranges the program set: every change of range or position clamps it
 * again, and a reset restores full ranges, hides the pointer and centres it.
 */
#include "platform/pc/mouse_driver.h"

#include <algorithm>
#include <utility>

void MouseDriver::Reset(int max_x, int max_y) {
  counter_ = -1;
  x_low_ = 0, x_high_ = max_x, y_low_ = 0, y_high_ = max_y;
  state_ = MouseState{};
  SetPosition(max_x / 2, max_y / 2);
}

void MouseDriver::SetXRange(int low, int high) {
  // Bounds given backwards are swapped, so the clamp always gets low <= high.
  x_low_ = std::min(low, high), x_high_ = std::max(low, high);
  SetPosition(state_.x, state_.y);
}

void MouseDriver::SetYRange(int low, int high) {
  y_low_ = std::min(low, high), y_high_ = std::max(low, high);
  SetPosition(state_.x, state_.y);
}

void MouseDriver::SetPosition(int x, int y) {
  state_.x = std::clamp(x, x_low_, x_high_);
  state_.y = std::clamp(y, y_low_, y_high_);
}

void MouseDriver::SetButtons(bool left, bool middle, bool right) {
  state_.left = left, state_.middle = middle, state_.right = right;
}
