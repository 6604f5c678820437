// The program's one uniform random source (32-bit values), seedable so runs reproduce.
#pragma once

#include <cstdint>

namespace pw {

class Random {
 public:
  static void seed(uint64_t s);
  static uint32_t next();
  // Uniform float in [lo, hi].
  static float range(float lo, float hi);
  // Uniform float in [-1, 1].
  static float minus1to1() { return range(-1.0f, 1.0f); }
};

}  // namespace pw
