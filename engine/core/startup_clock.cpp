/*
 * Prints how many milliseconds after the launcher's clock reading a stage was reached, or nothing
 * without a usable reading.
 */
#include "engine/core/startup_clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace pw {

namespace {

// The launcher's reading, or -1 when there is none (read once).
long long launcherT0() {
  static const long long t0 = [] {
    const char* s = std::getenv("PEBBLEWICK_STARTUP_T0");
    if (!s || !*s) return -1LL;
    char* end = nullptr;
    long long v = std::strtoll(s, &end, 10);
    // The whole text must be a positive number: "12x" and "0" both give -1, which turns the stamps
    // off.
    return end && *end == '\0' && v > 0 ? v : -1LL;
  }();
  return t0;
}

}  // namespace

void startupStamp(const char* stage) {
  const long long t0 = launcherT0();
  if (t0 < 0) return;
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const long long now = static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
  // Nanoseconds to milliseconds: a difference of 2500000 prints as 2.5.
  std::fprintf(stderr, "startup %s %.1f\n", stage, static_cast<double>(now - t0) / 1e6);
}

}  // namespace pw
