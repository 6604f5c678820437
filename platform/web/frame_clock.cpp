#include "platform/web/frame_clock.h"

#include <algorithm>

namespace web {

int FrameClock::advance(double now) {
  if (last_ < 0) {
    last_ = now;
    return 1;
  }
  owed_ += std::max(0.0, now - last_);
  last_ = now;
  // Refresh intervals jitter around the step (16.4 ms, then 16.9 ms): a hair's tolerance keeps a
  // 60 Hz screen at one step a callback instead of alternating none and two.
  const double tolerance = step_ * 0.05;
  int steps = static_cast<int>((owed_ + tolerance) / step_);
  owed_ -= steps * step_;
  if (steps > kMaxSteps) {
    steps = kMaxSteps;
    owed_ = 0;
  }
  return steps;
}

}  // namespace web
