/*
 * Advances one 64-bit state shared by all callers and scrambles its old value into each 32-bit
 * result, so equal seeds give equal sequences.
 */
#include "engine/core/random.h"

namespace pw {

namespace {
// PCG32: small, fast and the same on every platform.
uint64_t g_state = 0x853c49e6748fea9bULL;
const uint64_t kInc = 0xda3e39cb94b95bdbULL;
}  // namespace

void Random::seed(uint64_t s) {
  g_state = 0;
  next();
  g_state += s;
  next();
}

uint32_t Random::next() {
  uint64_t old = g_state;
  g_state = old * 6364136223846793005ULL + kInc;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  // With rot 0 the mask turns a shift by 32, which is undefined, into a shift by 0.
  return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

float Random::range(float lo, float hi) {
  // Dividing by 2^32 - 1 lets u reach exactly 1, so hi is included.
  double u = next() / 4294967295.0;
  return static_cast<float>(lo + (hi - lo) * u);
}

}  // namespace pw
