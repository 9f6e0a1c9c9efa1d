/*
 * Read drops the front click once its hold has been waited out, then starts timing the next one
 * and counts it as seen.
 */
#include "platform/pc/click_hold.h"

std::optional<Click> ClickHold::Read() {
  if (waited_ms_ && *waited_ms_ >= hold_ms_) {
    clicks_.pop_front();
    waited_ms_.reset();
  }
  if (clicks_.empty()) return std::nullopt;
  if (!waited_ms_) {
    waited_ms_ = 0;
    ++seen_count_;
  }
  return clicks_.front();
}

void ClickHold::Waited(int ms) {
  if (waited_ms_ && ms > 0) *waited_ms_ += ms;
}
