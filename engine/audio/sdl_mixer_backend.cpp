#include "engine/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include "engine/assets/assets.h"
#include "engine/audio/mixer_library.h"
#include "engine/audio/mp3_frames.h"
#include "engine/core/log.h"
#include "engine/core/main_queue.h"
#include "engine/core/startup_clock.h"

namespace pw {

namespace {
constexpr int kChannels = 32;
constexpr int kRate = 44100, kChunkBytes = 2048;

// A sound's name in the pack, for the problem list.
std::string packName(const std::string& path) {
  const std::string& root = Assets::root();
  if (!root.empty() && path.rfind(root + "/", 0) == 0) return path.substr(root.size() + 1);
  return path;
}

// A sound that cannot be decoded goes on the asset problem list under its name in the pack.
void reportSound(const std::string& path, const std::string& what) {
  Assets::reportProblem(packName(path), what + ": " + Mix_GetError());
}
// The library's functions; only called once open() found them.
const MixerLibrary& mix() {
  return *mixerLibrary();
}

#if defined(__linux__) && !defined(__ANDROID__)
void quietAlsaLine(const char*, int, const char*, int, const char*, ...) {}
#endif

// On a machine without a sound card the ALSA library SDL loads prints its own lines for every
// device it tries, before SDL gives up; the game's one line says what it means. The library is
// loaded here under the name SDL loads it by, so SDL's copy is this one with the handler set.
void silenceSoundLibrary() {
#if defined(__linux__) && !defined(__ANDROID__)
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return false;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(&quietAlsaLine);
    return true;
  }();
  (void)done;
#endif
}
}  // namespace

int SdlMixerBackend::mixerVolume(float v) {
  return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(std::string* whyNot) {
  auto fail = [&](const std::string& line) {
    if (whyNot) {
      *whyNot = line;
    } else {
      logLine(line);
    }
  };
  StartupSpan span("sound-device");
  std::string noLibrary;
  if (!mixerLibrary(&noLibrary)) {
    fail("audio: no sound library (" + noLibrary + "): the game plays without sound");
    return nullptr;
  }
  silenceSoundLibrary();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    fail(std::string("audio: no sound device (") + SDL_GetError() +
         "): the game plays without sound");
    return nullptr;
  }
  mix().Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (mix().OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kChunkBytes) != 0) {
    fail(std::string("audio: no sound device (") + Mix_GetError() +
         "): the game plays without sound");
    mix().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL_mixer marks a paused channel with the tick count of the pause, so a pause in the first
  // millisecond after SDL's clock started (0 ticks) would not count as one: wait that out here.
  while (SDL_GetTicks64() == 0) SDL_Delay(1);
  std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend());
  b->channelOwner_.assign(static_cast<size_t>(mix().AllocateChannels(kChannels)), 0);
  return b;
}

SdlMixerBackend::~SdlMixerBackend() {
  mix().HaltChannel(-1);
  mix().HaltMusic();
  if (music_) mix().FreeMusic(music_);
  for (auto& [path, c] : chunks_) mix().FreeChunk(c);
  mix().CloseAudio();
  mix().Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::playMusic(const std::string& path, bool loop) {
  // One stream: whatever played before (the looping music, or a voice clip) is replaced.
  mix().HaltMusic();
  if (music_) mix().FreeMusic(music_);
  music_ = nullptr;
  // An asset check decodes the whole file: opening a stream reads only its start.
  if (decodeEvery_ && !chunk(path)) return;
  StartupSpan span("music-open");
  music_ = mix().LoadMUS(path.c_str());
  if (!music_) {
    reportSound(path, "cannot be played as music");
    return;
  }
  if (mix().PlayMusic(music_, loop ? -1 : 1) != 0)
    logLine("audio: " + path + " does not start: " + Mix_GetError());
}

void SdlMixerBackend::stopMusic() {
  mix().HaltMusic();
}
void SdlMixerBackend::pauseMusic() {
  mix().PauseMusic();
}
void SdlMixerBackend::resumeMusic() {
  mix().ResumeMusic();
}
void SdlMixerBackend::setMusicVolume(float v) {
  mix().VolumeMusic(mixerVolume(v));
}

Mix_Chunk* SdlMixerBackend::chunk(const std::string& path) {
  auto it = chunks_.find(path);
  if (it != chunks_.end()) return it->second;
  // The file is opened and closed here: SDL_mixer's own Mix_LoadWAV loses the open file when it
  // cannot decode it.
  StartupSpan span("sound-load");
  Mix_Chunk* c = nullptr;
  if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
    c = mix().LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
  }
  if (!c) {
    reportSound(path, "is a sound that cannot be decoded");
    return nullptr;
  }
  if (decodeEvery_) checkWhole(path);
  chunks_[path] = c;
  return c;
}

// The decoder plays an MP3 cut short to wherever its frames stop, so an asset check also walks
// the file's frames.
void SdlMixerBackend::checkWhole(const std::string& path) {
  if (path.size() < 4 || SDL_strcasecmp(path.c_str() + path.size() - 4, ".mp3") != 0) return;
  size_t size = 0;
  void* bytes = SDL_LoadFile(path.c_str(), &size);
  if (!bytes) return;
  std::string problem = mp3FramesProblem(static_cast<const uint8_t*>(bytes), size);
  SDL_free(bytes);
  if (!problem.empty()) Assets::reportProblem(packName(path), problem);
}

int SdlMixerBackend::channelOf(unsigned id) const {
  auto it = effects_.find(id);
  if (it == effects_.end()) return -1;
  int ch = it->second.channel;
  if (channelOwner_[static_cast<size_t>(ch)] != id || !mix().Playing(ch)) return -1;
  return ch;
}

void SdlMixerBackend::playEffect(unsigned id, const std::string& path, bool loop, float /*pitch*/,
                                 float pan, float gain) {
  // SDL_mixer has no per-channel pitch or rate control, so the pitch is not applied; the game
  // only ever passes 1.
  Mix_Chunk* c = chunk(path);
  if (!c) return;
  int ch = mix().PlayChannel(-1, c, loop ? -1 : 0);
  if (ch < 0) return;  // every channel busy: the effect is dropped, as a full mixer does
  // Stale ids are dropped as their channels are reused, so the map stays as small as the mixer.
  if (unsigned old = channelOwner_[static_cast<size_t>(ch)]) effects_.erase(old);
  channelOwner_[static_cast<size_t>(ch)] = id;
  effects_[id] = Playing{ch, gain};
  mix().Volume(ch, mixerVolume(gain * effectsVolume_));
  float p = std::clamp(pan, -1.0f, 1.0f);
  auto left = static_cast<Uint8>(255 * std::min(1.0f, 1.0f - p));
  auto right = static_cast<Uint8>(255 * std::min(1.0f, 1.0f + p));
  mix().SetPanning(ch, left, right);
}

void SdlMixerBackend::pauseEffect(unsigned id) {
  if (int ch = channelOf(id); ch >= 0) mix().Pause(ch);
}
void SdlMixerBackend::resumeEffect(unsigned id) {
  if (int ch = channelOf(id); ch >= 0) mix().Resume(ch);
}
void SdlMixerBackend::stopEffect(unsigned id) {
  if (int ch = channelOf(id); ch >= 0) mix().HaltChannel(ch);
}
void SdlMixerBackend::pauseAllEffects() {
  mix().Pause(-1);
}
void SdlMixerBackend::resumeAllEffects() {
  mix().Resume(-1);
}
void SdlMixerBackend::stopAllEffects() {
  mix().HaltChannel(-1);
}

void SdlMixerBackend::preloadEffect(const std::string& path) {
  chunk(path);
}

void SdlMixerBackend::unloadEffect(const std::string& path) {
  auto it = chunks_.find(path);
  if (it == chunks_.end()) return;
  for (size_t ch = 0; ch < channelOwner_.size(); ++ch)
    if (mix().GetChunk(static_cast<int>(ch)) == it->second) mix().HaltChannel(static_cast<int>(ch));
  mix().FreeChunk(it->second);
  chunks_.erase(it);
}

void SdlMixerBackend::setEffectsVolume(float v) {
  effectsVolume_ = v;
  for (auto& [id, e] : effects_)
    if (channelOf(id) >= 0) mix().Volume(e.channel, mixerVolume(e.gain * effectsVolume_));
}

// The opener is not a thread SDL made, so SDL's per-thread data (its error text) is freed here
// before the thread ends. It touches nothing but the device and `opening`; the main thread takes
// the result at the next frame's start (the task does nothing once this backend is gone).
BackgroundMixer::BackgroundMixer(bool openNow) {
  if (openNow) open();
}

void BackgroundMixer::open() {
  if (started_) return;
  started_ = true;
  opener_ = std::thread([this, opening = opening_, alive = alive_] {
    std::string whyNot;
    std::unique_ptr<SdlMixerBackend> mixer = SdlMixerBackend::open(&whyNot);
    {
      std::lock_guard<std::mutex> lock(opening->mutex);
      opening->mixer = std::move(mixer);
      opening->whyNot = std::move(whyNot);
      opening->finished = true;
    }
    MainQueue::post([this, alive] {
      if (*alive) takeOpened();
    });
    SDL_TLSCleanup();
  });
}

BackgroundMixer::~BackgroundMixer() {
  if (opener_.joinable()) opener_.join();
  *alive_ = false;
}

bool BackgroundMixer::waitUntilOpen() {
  waitForOpener();
  takeOpened();
  return mixer_ != nullptr;
}

void BackgroundMixer::waitForOpener() {
  open();
  if (opener_.joinable()) opener_.join();
}

void BackgroundMixer::takeOpened() {
  if (taken_) return;
  {
    std::lock_guard<std::mutex> lock(opening_->mutex);
    if (!opening_->finished) return;
    mixer_ = std::move(opening_->mixer);
    if (!mixer_) logLine(opening_->whyNot);
  }
  taken_ = true;
  if (!mixer_) return;
  if (effectsVolume_) mixer_->setEffectsVolume(*effectsVolume_);
  if (musicVolume_) mixer_->setMusicVolume(*musicVolume_);
  for (const std::string& p : preloads_) mixer_->preloadEffect(p);
  if (!music_.empty()) {
    mixer_->playMusic(music_, musicLoop_);
    if (musicPaused_) mixer_->pauseMusic();
  }
  preloads_.clear();
}

// Hands the call to the open mixer; before that, runs `meanwhile` on the wanted state.
#define PW_TO_MIXER(call, meanwhile) \
  if (mixer_) {                      \
    mixer_->call;                    \
    return;                          \
  }                                  \
  if (!taken_) {                     \
    meanwhile;                       \
  }

void BackgroundMixer::playMusic(const std::string& path, bool loop) {
  PW_TO_MIXER(playMusic(path, loop), (music_ = path, musicLoop_ = loop, musicPaused_ = false))
}
void BackgroundMixer::stopMusic() {
  PW_TO_MIXER(stopMusic(), music_.clear())
}
void BackgroundMixer::pauseMusic() {
  PW_TO_MIXER(pauseMusic(), musicPaused_ = !music_.empty())
}
void BackgroundMixer::resumeMusic() {
  PW_TO_MIXER(resumeMusic(), musicPaused_ = false)
}
void BackgroundMixer::setMusicVolume(float v) {
  PW_TO_MIXER(setMusicVolume(v), musicVolume_ = v)
}
void BackgroundMixer::playEffect(unsigned id, const std::string& path, bool loop, float pitch,
                                 float pan, float gain) {
  PW_TO_MIXER(playEffect(id, path, loop, pitch, pan, gain), {})
}
void BackgroundMixer::pauseEffect(unsigned id) {
  PW_TO_MIXER(pauseEffect(id), {})
}
void BackgroundMixer::resumeEffect(unsigned id) {
  PW_TO_MIXER(resumeEffect(id), {})
}
void BackgroundMixer::stopEffect(unsigned id) {
  PW_TO_MIXER(stopEffect(id), {})
}
void BackgroundMixer::pauseAllEffects() {
  PW_TO_MIXER(pauseAllEffects(), {})
}
void BackgroundMixer::resumeAllEffects() {
  PW_TO_MIXER(resumeAllEffects(), {})
}
void BackgroundMixer::stopAllEffects() {
  PW_TO_MIXER(stopAllEffects(), {})
}
void BackgroundMixer::preloadEffect(const std::string& path) {
  PW_TO_MIXER(preloadEffect(path), preloads_.push_back(path))
}
void BackgroundMixer::setEffectsVolume(float v) {
  PW_TO_MIXER(setEffectsVolume(v), effectsVolume_ = v)
}

#undef PW_TO_MIXER

}  // namespace pw
