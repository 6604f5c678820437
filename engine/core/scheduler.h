// Timers: a callback once after a delay, or repeatedly at an interval with an optional first
// delay. The cadence is exact: the time past an interval carries into the next one, so a 0.1 s
// timer fires ten times in one second of 60 Hz frames. Timers are bound to an owner (a node) and
// a key; a callback may cancel itself or any other timer while it runs. A timer scheduled during a
// frame first counts time in the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace pw {

using TimerKey = const void*;
using TimerCallback = std::function<void(float)>;
inline constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

// A key unique to a member function (or any constant), usable as a TimerKey.
template <auto Method>
TimerKey methodKey() {
  static const char key = 0;
  return &key;
}

class Scheduler {
 public:
  // repeat counts the extra firings after the first (0 = once); kRepeatForever never stops.
  void schedule(const void* owner, TimerKey key, TimerCallback cb, float interval, unsigned repeat,
                float delay);
  void unschedule(const void* owner, TimerKey key);
  void unscheduleAll(const void* owner);
  bool isScheduled(const void* owner, TimerKey key) const;
  // Advances every timer by dt seconds and fires those that are due, in the order scheduled.
  // Timers scheduled during the current frame (see setFrame) wait for the next one.
  void update(double dt);
  void setFrame(uint64_t frame) { frame_ = frame; }
  size_t count() const;
  void clear();

 private:
  struct Timer {
    const void* owner;
    TimerKey key;
    TimerCallback cb;
    double interval;
    double delay;
    double elapsed;
    unsigned repeatsLeft;  // firings still to come after the next one
    uint64_t addedInFrame;
    bool delayDone;
    bool cancelled;
  };
  Timer* find(const void* owner, TimerKey key);
  const Timer* find(const void* owner, TimerKey key) const;

  std::vector<Timer> timers_;
  uint64_t frame_ = 0;
  size_t cancelled_ = 0;
};

}  // namespace pw
