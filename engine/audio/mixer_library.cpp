#include "engine/audio/mixer_library.h"

#include <type_traits>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define PW_MIXER_AT_RUN_TIME 1
#else
#define PW_MIXER_AT_RUN_TIME 0
#endif

namespace pw {

namespace {

struct Loaded {
  MixerLibrary library;
  std::string whyNot;  // empty when loaded
};

Loaded load() {
  Loaded out;
#if PW_MIXER_AT_RUN_TIME
  constexpr const char* kName = "libSDL2_mixer-2.0.so.0";
  void* handle = dlopen(kName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* e = dlerror();
    out.whyNot = e ? e : kName;
    return out;
  }
  // The handle stays open for the program's life: chunks and music point into the library.
  auto find = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
    if (!fn && out.whyNot.empty()) out.whyNot = std::string(kName) + " has no " + name;
  };
#define PW_MIXER_FIND(name) find(out.library.name, "Mix_" #name);
  PW_MIXER_FUNCTIONS(PW_MIXER_FIND)
#undef PW_MIXER_FIND
#else
#define PW_MIXER_LINKED(name) out.library.name = &Mix_##name;
  PW_MIXER_FUNCTIONS(PW_MIXER_LINKED)
#undef PW_MIXER_LINKED
#endif
  return out;
}

}  // namespace

const MixerLibrary* mixerLibrary(std::string* whyNot) {
  static const Loaded loaded = load();
  if (!loaded.whyNot.empty()) {
    if (whyNot) *whyNot = loaded.whyNot;
    return nullptr;
  }
  return &loaded.library;
}

}  // namespace pw
