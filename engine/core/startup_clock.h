#pragma once

// Startup timing for the first-frame benchmark (bench/first_frame.py). When the environment
// holds PEBBLEWICK_STARTUP_T0 (the launcher's CLOCK_MONOTONIC reading, in nanoseconds, just
// before it started us), each stage prints "startup STAGE MS" to standard error: milliseconds
// since that reading. Otherwise it does nothing. The stage "loaded" is stamped by itself, before
// any of our static objects are made: the dynamic loader and the libraries' own set-up are done.
//
// A StartupSpan adds the time it lives to its kind's total (any thread; kinds are string
// literals). startupSpanSummary, called once the first frame is shown, prints each kind's total
// as "startup-span KIND MS COUNT" and ends the counting: later work is not startup.

namespace pw {

void startupStamp(const char* stage);

class StartupSpan {
 public:
  explicit StartupSpan(const char* kind);
  ~StartupSpan();
  StartupSpan(const StartupSpan&) = delete;
  StartupSpan& operator=(const StartupSpan&) = delete;

 private:
  const char* kind_;
  long long start_;  // -1 when nothing is timed
};

void startupSpanSummary();

}  // namespace pw
