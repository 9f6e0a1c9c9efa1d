/*
 * Read returns the front click until hold_ has passed since its first read, then moves on to the
 * next.
 */
#include "platform/click_hold.h"

std::optional<Click> ClickHold::Read(int64_t now) {
  if (seen_ && now - *seen_ >= hold_) {
    clicks_.pop_front();
    seen_.reset();
  }
  if (clicks_.empty()) return std::nullopt;
  if (!seen_) seen_ = now;
  return clicks_.front();
}

std::optional<int64_t> ClickHold::ReleaseAt() const {
  if (!seen_) return std::nullopt;
  return *seen_ + hold_;
}
