#include "engine/core/startup_clock.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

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

long long nowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// The kinds of work timed so far, in the order first seen. A fixed table: spans never allocate,
// and a kind beyond it is not counted.
struct Kind {
  const char* name = nullptr;
  long long ns = 0;
  int count = 0;
};
constexpr int kMaxKinds = 32;
struct Spans {
  std::mutex mutex;
  Kind kinds[kMaxKinds];
  bool over = false;  // the first frame is shown
};
Spans& spans() {
  static Spans* s = new Spans();
  return *s;
}
std::atomic<bool> g_counting{true};

[[gnu::constructor]] void stampLoaded() {
  startupStamp("loaded");
}

}  // namespace

void startupStamp(const char* stage) {
  const long long t0 = launcherT0();
  if (t0 < 0) return;
  std::fprintf(stderr, "startup %s %.1f\n", stage, static_cast<double>(nowNs() - t0) / 1e6);
}

StartupSpan::StartupSpan(const char* kind)
    : kind_(kind), start_(launcherT0() >= 0 && g_counting.load() ? nowNs() : -1) {}

StartupSpan::~StartupSpan() {
  if (start_ < 0) return;
  const long long ns = nowNs() - start_;
  Spans& s = spans();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.over) return;
  for (Kind& k : s.kinds) {
    if (k.name && std::strcmp(k.name, kind_) != 0) continue;
    k.name = kind_;
    k.ns += ns;
    ++k.count;
    return;
  }
}

void startupSpanSummary() {
  if (launcherT0() < 0 || !g_counting.exchange(false)) return;
  Spans& s = spans();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.over = true;
  for (const Kind& k : s.kinds)
    if (k.name)
      std::fprintf(stderr, "startup-span %s %.1f %d\n", k.name, static_cast<double>(k.ns) / 1e6,
                   k.count);
}

}  // namespace pw
