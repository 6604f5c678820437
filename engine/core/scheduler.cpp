#include "engine/core/scheduler.h"

#include <algorithm>

namespace pw {

namespace {
// Frame steps of 1/60 s do not add up to decimal times exactly, and the times themselves come
// as floats (9.1f is 9.1000004), whose error grows with the value. Anything due within a tenth
// of a millisecond is due now: far above those errors, far below a frame.
constexpr double kEpsilon = 1e-4;
}  // namespace

Scheduler::Timer* Scheduler::find(const void* owner, TimerKey key) {
  for (auto& t : timers_)
    if (!t.cancelled && t.owner == owner && t.key == key) return &t;
  return nullptr;
}

const Scheduler::Timer* Scheduler::find(const void* owner, TimerKey key) const {
  return const_cast<Scheduler*>(this)->find(owner, key);
}

void Scheduler::schedule(const void* owner, TimerKey key, TimerCallback cb, float interval,
                         unsigned repeat, float delay) {
  if (Timer* t = find(owner, key)) {
    // Rescheduling a running timer only changes its interval, like a second request for the same
    // callback would.
    t->interval = interval;
    return;
  }
  timers_.push_back(Timer{owner, key, std::move(cb), static_cast<double>(interval),
                          static_cast<double>(delay), 0.0, repeat, frame_, delay <= 0, false});
}

void Scheduler::unschedule(const void* owner, TimerKey key) {
  if (Timer* t = find(owner, key)) {
    t->cancelled = true;
    t->cb = nullptr;
    ++cancelled_;
  }
}

void Scheduler::unscheduleAll(const void* owner) {
  for (auto& t : timers_)
    if (!t.cancelled && t.owner == owner) {
      t.cancelled = true;
      // The callback may hold the last reference to something the owner owns; drop it later.
      ++cancelled_;
    }
}

bool Scheduler::isScheduled(const void* owner, TimerKey key) const {
  return find(owner, key) != nullptr;
}

size_t Scheduler::count() const {
  return timers_.size() - cancelled_;
}

void Scheduler::clear() {
  timers_.clear();
  cancelled_ = 0;
}

void Scheduler::update(double dt) {
  // Index loop: callbacks may schedule new timers (which reallocate the vector) or cancel any.
  const size_t n = timers_.size();
  for (size_t i = 0; i < n; ++i) {
    if (timers_[i].cancelled || timers_[i].addedInFrame == frame_) continue;
    timers_[i].elapsed += dt;
    while (!timers_[i].cancelled) {
      Timer& t = timers_[i];
      double due = t.delayDone ? t.interval : t.delay;
      if (t.elapsed + kEpsilon < due) break;
      double fired = t.elapsed;
      t.elapsed -= due;
      if (t.elapsed < 0) t.elapsed = 0;
      t.delayDone = true;
      bool last = t.repeatsLeft == 0;
      if (!last && t.repeatsLeft != kRepeatForever) --t.repeatsLeft;
      if (last) {
        t.cancelled = true;
        ++cancelled_;
      }
      // Copy: the callback may cancel this timer or add others (reallocating timers_).
      TimerCallback cb = last ? std::move(timers_[i].cb) : timers_[i].cb;
      cb(static_cast<float>(fired));
      // An interval of zero fires once per frame, not in a tight loop.
      if (timers_[i].interval <= 0) {
        timers_[i].elapsed = 0;
        break;
      }
    }
  }
  if (cancelled_ > 64 && cancelled_ * 2 > timers_.size()) {
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
    cancelled_ = 0;
  }
}

}  // namespace pw
