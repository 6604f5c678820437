// The SDL_mixer functions the sound backend calls, as a table. On the Linux desktop the library
// is loaded when the sound device first opens (on the opener's thread, after the first frame),
// not with the program: Debian's build brings some twenty libraries of its own (MIDI synthesis,
// tracker modules and what they need), which would all be loaded and relocated before main.
// Elsewhere the table holds the linked functions.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace pw {

// clang-format off
#define PW_MIXER_FUNCTIONS(X)                                                                   \
  X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(LoadMUS) X(FreeMusic)        \
  X(PlayMusic) X(HaltMusic) X(PauseMusic) X(ResumeMusic) X(VolumeMusic) X(LoadWAV_RW)           \
  X(FreeChunk) X(PlayChannel) X(HaltChannel) X(Pause) X(Resume) X(Playing) X(Volume)            \
  X(SetPanning) X(GetChunk)
// clang-format on

struct MixerLibrary {
#define PW_MIXER_MEMBER(name) decltype(&Mix_##name) name = nullptr;
  PW_MIXER_FUNCTIONS(PW_MIXER_MEMBER)
#undef PW_MIXER_MEMBER
};

// The table, loaded at the first call (from any thread; later calls wait for it); null, with the
// reason in *whyNot, when the library or one of its functions cannot be found.
const MixerLibrary* mixerLibrary(std::string* whyNot = nullptr);

}  // namespace pw
