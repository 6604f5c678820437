// The web frame loop's clock. The browser calls back once per screen refresh (60, 90, 120 Hz or
// whatever the screen does); the game advances in fixed steps of the director's interval, as many
// as the time since the last callback holds, so that game time runs at 60 steps a second on any
// screen. A long gap (the tab was hidden, the machine stalled) adds at most kMaxSteps steps: the
// game slows down instead of racing to catch up.
#pragma once

namespace web {

class FrameClock {
 public:
  static constexpr int kMaxSteps = 4;

  explicit FrameClock(double step) : step_(step) {}
  // The steps to run at the callback of time `now` (seconds). The first callback runs one.
  int advance(double now);

 private:
  double step_;
  double last_ = -1;
  double owed_ = 0;  // time not yet stepped, under one step
};

}  // namespace web
