// What every bunnymark variant shares: the bunnies' motion (the same seeded start and the same
// bounce for every renderer) and the frame-time measurement (mean over 300 frames after 60).
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace bunnymark {

constexpr int kWidth = 1024, kHeight = 768, kSize = 32;
constexpr int kWarmup = 60, kMeasured = 300;

struct Bunny {
  float x, y, vx, vy;
};

inline std::vector<Bunny> makeBunnies(int n) {
  std::vector<Bunny> b(static_cast<size_t>(n));
  uint32_t s = 12345;
  auto rnd = [&s] {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;
  };
  for (auto& e : b)
    e = {rnd() * (kWidth - kSize), rnd() * (kHeight - kSize), rnd() * 8 - 4, rnd() * 8 - 4};
  return b;
}

inline void move(std::vector<Bunny>& bunnies) {
  for (auto& b : bunnies) {
    b.x += b.vx;
    b.y += b.vy;
    // The bounce puts the bunny back inside: no sprite ever sticks out of the window (a sprite
    // cut by the edge takes llvmpipe off its fast path, so every program must see the same).
    if (b.x < 0) b.x = 0, b.vx = -b.vx;
    if (b.x > kWidth - kSize) b.x = kWidth - kSize, b.vx = -b.vx;
    if (b.y < 0) b.y = 0, b.vy = -b.vy;
    if (b.y > kHeight - kSize) b.y = kHeight - kSize, b.vy = -b.vy;
  }
}

// A 32 x 32 soft round sprite with alpha, RGBA rows from the top.
inline std::vector<uint8_t> bunnyPixels() {
  std::vector<uint8_t> px(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float dx = x - 15.5f, dy = y - 15.5f;
      float d = dx * dx + dy * dy;
      uint8_t a = d < 225 ? 255 : (d < 256 ? 128 : 0);
      uint8_t* p = &px[(y * kSize + x) * 4];
      p[0] = 240, p[1] = static_cast<uint8_t>(180 + y * 2), p[2] = 200, p[3] = a;
    }
  return px;
}

// The framebuffer every program asks for: --depth D --stencil S --alpha A bits (0 by default,
// what the game's window gets; see SdlWindow).
struct Framebuffer {
  int depth = 0, stencil = 0, alpha = 0;
};

inline int argInt(int argc, char** argv, const char* name, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
  return fallback;
}

inline int argN(int argc, char** argv, int fallback) {
  return argInt(argc, argv, "--n", fallback);
}

inline Framebuffer argFramebuffer(int argc, char** argv) {
  return {argInt(argc, argv, "--depth", 0), argInt(argc, argv, "--stencil", 0),
          argInt(argc, argv, "--alpha", 0)};
}

inline std::string argString(int argc, char** argv, const char* name, const char* fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
  return fallback;
}

inline std::string argImpl(int argc, char** argv, const char* fallback) {
  return argString(argc, argv, "--impl", fallback);
}

// Milliseconds a frame: the wall clock's and the CPU time of the calling (main) thread.
struct FrameTime {
  double ms = 0, mainMs = 0;
};

inline double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Runs frame() kWarmup + kMeasured times; returns the means over the measured frames.
template <class F>
FrameTime measure(F&& frame) {
  for (int i = 0; i < kWarmup; ++i) frame();
  auto t0 = std::chrono::steady_clock::now();
  const double c0 = threadCpuMs();
  for (int i = 0; i < kMeasured; ++i) frame();
  const double c1 = threadCpuMs();
  auto t1 = std::chrono::steady_clock::now();
  return {std::chrono::duration<double, std::milli>(t1 - t0).count() / kMeasured,
          (c1 - c0) / kMeasured};
}

// One line: "engine n=20000  19.123 ms/frame   1.234 ms/main"; run.sh reads both figures.
inline void report(const std::string& impl, int n, FrameTime t) {
  std::printf("%-8s n=%-6d %8.3f ms/frame %8.3f ms/main\n", impl.c_str(), n, t.ms, t.mainMs);
}

}  // namespace bunnymark
