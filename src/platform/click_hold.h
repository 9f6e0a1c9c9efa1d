// Clicks as the program sees them, one rule for every machine. The program
// reads the buttons between notes, and a cell it draws reads them too: each
// click, however quick and however busy the program was, is reported where it
// was made, held from the program's first read of the buttons after it until
// the hold has passed, so that the program's own read after that first one
// still sees it; clicks made meanwhile follow one by one, none lost.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

struct Click {
  int button = 0;  // 0 left, 1 middle, 2 right
  int x = 0, y = 0;  // in pixels of the picture
};

class ClickHold {
 public:
  // hold: how long a click stays held, in the unit of the clock Read is given.
  explicit ClickHold(int64_t hold) : hold_(hold) {}

  void Press(const Click& click) { clicks_.push_back(click); }
  // The click held at a read of the buttons at `now`, if any.
  std::optional<Click> Read(int64_t now);
  // When the held click lets go; none while no click is held.
  std::optional<int64_t> ReleaseAt() const;
  // Clicks made and not yet seen to their end.
  bool Pending() const { return !clicks_.empty(); }

 private:
  const int64_t hold_;
  std::deque<Click> clicks_;
  std::optional<int64_t> seen_;  // when the program first read the first of them
};
