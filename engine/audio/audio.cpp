#include "engine/audio/audio.h"

#include <set>

#include "engine/assets/assets.h"
#include "engine/core/observer.h"

namespace pw {

namespace {
struct State {
  std::unique_ptr<AudioBackend> backend = std::make_unique<RecordingAudioBackend>();
  float musicVolume = 1.0f, effectsVolume = 1.0f;
  unsigned nextId = 1;
  // Effects paused one by one (a loop held while its tool rests): resuming all the others leaves
  // them paused, as a mixer's resume-all would not.
  std::set<unsigned> pausedOne;
};
// Created on first use and never deleted, so a call made from a static destructor at exit still
// finds it.
State& st() {
  static State* s = new State();
  return *s;
}

// An empty optional means the call has no such value, which keeps it apart from loop = false or a
// volume of 0.
void report(const char* channel, const char* op, const std::string& file = {},
            std::optional<bool> loop = {}, std::optional<unsigned> id = {},
            std::optional<float> value = {}) {
  Observers::audio(AudioEvent{channel, op, file, loop, id, value});
}

// The backend gets the full path; a missing file is reported and not played.
std::string pathOf(const std::string& file) {
  auto p = Assets::require(file, "audio");
  return p ? *p : std::string();
}
}  // namespace

// A new track starts as Playing even when the one before it was paused.
void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
  musicPath_ = path;
  musicLoop_ = loop;
  musicState_ = State::Playing;
}

// Takes ownership and destroys the previous backend. Must not be null, because the calls below
// dereference the backend unchecked.
void Audio::setBackend(std::unique_ptr<AudioBackend> b) {
  st().backend = std::move(b);
}
AudioBackend& Audio::backend() {
  return *st().backend;
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
  report("music", "play", file, loop);
  std::string p = pathOf(file);
  if (!p.empty()) st().backend->playMusic(p, loop);
}
void Audio::stopBackgroundMusic(bool) {
  report("music", "stop");
  st().backend->stopMusic();
}
void Audio::pauseBackgroundMusic() {
  report("music", "pause");
  st().backend->pauseMusic();
}
void Audio::resumeBackgroundMusic() {
  report("music", "resume");
  st().backend->resumeMusic();
}
void Audio::setBackgroundMusicVolume(float v) {
  report("music", "volume", {}, {}, {}, v);
  st().musicVolume = v;
  st().backend->setMusicVolume(v);
}
float Audio::backgroundMusicVolume() {
  return st().musicVolume;
}

unsigned Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  unsigned id = st().nextId++;
  report("effect", "play", file, loop, id);
  std::string p = pathOf(file);
  if (!p.empty()) st().backend->playEffect(id, p, loop, pitch, pan, gain);
  return id;
}
void Audio::pauseEffect(unsigned id) {
  report("effect", "pause", {}, {}, id);
  st().pausedOne.insert(id);
  st().backend->pauseEffect(id);
}
void Audio::resumeEffect(unsigned id) {
  report("effect", "resume", {}, {}, id);
  st().pausedOne.erase(id);
  st().backend->resumeEffect(id);
}
void Audio::stopEffect(unsigned id) {
  report("effect", "stop", {}, {}, id);
  st().pausedOne.erase(id);
  st().backend->stopEffect(id);
}
void Audio::pauseAllEffects() {
  report("effect", "pause_all");
  st().backend->pauseAllEffects();
}
void Audio::resumeAllEffects() {
  report("effect", "resume_all");
  st().backend->resumeAllEffects();
  for (unsigned id : st().pausedOne) st().backend->pauseEffect(id);
}
void Audio::stopAllEffects() {
  report("effect", "stop_all");
  st().pausedOne.clear();
  st().backend->stopAllEffects();
}
void Audio::preloadEffect(const std::string& file) {
  report("effect", "preload", file);
  std::string p = pathOf(file);
  if (!p.empty()) st().backend->preloadEffect(p);
}
void Audio::setEffectsVolume(float v) {
  report("effect", "volume", {}, {}, {}, v);
  st().effectsVolume = v;
  st().backend->setEffectsVolume(v);
}
float Audio::effectsVolume() {
  return st().effectsVolume;
}

void Audio::reset() {
  st().musicVolume = st().effectsVolume = 1.0f;
  st().nextId = 1;
  st().pausedOne.clear();
  st().backend = std::make_unique<RecordingAudioBackend>();
}

}  // namespace pw
