// The particle effect reader (a property list of emitter values).
#include "engine/particles/particle_config.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::asFile("f.plist", data, size);
  (void)pw::loadParticleConfig("f.plist");
  fuzz::forget();
  return 0;
}
