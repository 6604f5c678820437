#include "app/grown_ups.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/storage/settings.h"

namespace kit {

namespace {
// What the game last asked for: the launch's values until the first music restart.
float g_music = 0.4f, g_effects = 1.2f;
bool g_voice = false;  // the music channel speaks a line

pw::Settings& store() {
  return pw::Settings::instance();
}
}  // namespace

bool musicOn() {
  return !store().getBool(kMusicOffSetting);
}

void setMusicOn(bool on) {
  store().setBool(kMusicOffSetting, !on);
}

EffectsVolume effectsVolume() {
  if (store().getBool(kEffectsOffSetting)) return EffectsVolume::kOff;
  if (store().getBool(kEffectsLowSetting)) return EffectsVolume::kLow;
  return EffectsVolume::kFull;
}

void setEffectsVolume(EffectsVolume v) {
  store().setBool(kEffectsOffSetting, v == EffectsVolume::kOff);
  store().setBool(kEffectsLowSetting, v == EffectsVolume::kLow);
}

void setVolumes(float music, float effects) {
  g_music = music;
  g_effects = effects;
  applyVolumes();
}

namespace {
float effectsFactor() {
  switch (effectsVolume()) {
    case EffectsVolume::kOff:
      return 0;
    case EffectsVolume::kLow:
      return kEffectsLowFactor;
    case EffectsVolume::kFull:
      break;
  }
  return 1;
}

float musicChannelVolume() {
  if (g_voice) return g_music * effectsFactor();
  return musicOn() ? g_music : 0.0f;
}
}  // namespace

void applyVolumes() {
  pw::Audio::setBackgroundMusicVolume(musicChannelVolume());
  pw::Audio::setEffectsVolume(g_effects * effectsFactor());
}

void musicChannelPlays(bool voice) {
  g_voice = voice;
  if (musicOn() && effectsVolume() == EffectsVolume::kFull) return;
  if (pw::Audio::backgroundMusicVolume() != musicChannelVolume())
    pw::Audio::setBackgroundMusicVolume(musicChannelVolume());
}

void startOver() {
  for (int k = 2; k <= 7; ++k) store().setBool("level" + std::to_string(k), false);
}

}  // namespace kit
