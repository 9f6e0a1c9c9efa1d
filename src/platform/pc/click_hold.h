// Clicks as the program sees them, one rule for every machine. The program
// reads the buttons between notes, and a cell it draws reads them too: each
// click, however quick and however busy the program was, is reported where it
// was made, held from the program's first read of the buttons after it until
// the program has since waited out the hold, as it does once it has seen a
// click. Only its waits count: a read while it draws a cell and then sounds a
// note, which acts on no button, must not use the hold up before the read that
// acts on it. Clicks made meanwhile follow one by one, none lost.
#pragma once

#include <deque>
#include <optional>

struct Click {
  int button = 0;    // 0 left, 1 middle, 2 right
  int x = 0, y = 0;  // in pixels of the picture
};

// Shorter than the editor's wait after a click, so one click is one command.
constexpr int kClickHoldMs = 150;

class ClickHold {
 public:
  explicit ClickHold(int hold_ms = kClickHoldMs) : hold_ms_(hold_ms) {}

  void Press(const Click& click) { clicks_.push_back(click); }
  // The click held at this read of the buttons, if any.
  std::optional<Click> Read();
  // The program waited ms on purpose (a delay, not a note or a drawing).
  void Waited(int ms);
  // Clicks made and not yet seen to their end.
  bool Pending() const { return !clicks_.empty(); }
  // Drops every click not yet seen to its end: they were made on a screen
  // that did not read the buttons, and must not act on the next one that does.
  void Forget() {
    clicks_.clear();
    waited_ms_.reset();
  }
  // How many clicks reads have seen so far: a new one may be acted on.
  int SeenCount() const { return seen_count_; }

 private:
  const int hold_ms_;
  std::deque<Click> clicks_;
  std::optional<int> waited_ms_;  // since the first read of the first of them
  int seen_count_ = 0;
};
