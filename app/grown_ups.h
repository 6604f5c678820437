// The grown-ups' choices: music on or off, the volume of the voices and effects, and starting
// over. They live in the settings file beside the unlock flags, as booleans whose absence means
// today's sound ("music_off", "effects_low", "effects_off"), so a file written before they
// existed plays exactly as it did. The game asks for its volumes through setVolumes, which puts
// the choice on top as a factor; "full" is a factor of exactly 1.
//
// The spoken lines play on the music channel, between stretches of background music, so that
// channel follows the music choice while it plays the music and the voices' choice while it
// speaks. With music on and full volume nothing is ever set beyond what the game asks for.
#pragma once

namespace kit {

inline constexpr const char* kMusicOffSetting = "music_off";
inline constexpr const char* kEffectsLowSetting = "effects_low";
inline constexpr const char* kEffectsOffSetting = "effects_off";

// Voices and effects share one volume.
enum class EffectsVolume : int { kOff = 0, kLow = 1, kFull = 2 };
inline constexpr float kEffectsLowFactor = 0.3f;

bool musicOn();
void setMusicOn(bool on);
// Off wins over low in a file that has both.
EffectsVolume effectsVolume();
void setEffectsVolume(EffectsVolume v);

// Sets the music and effects volumes the game wants (before the grown-ups' choice) and remembers
// them, so that a choice changed later applies at once (applyVolumes).
void setVolumes(float music, float effects);
void applyVolumes();
// Says what the music channel has just started: a spoken line (voice) or the background music.
void musicChannelPlays(bool voice);

// Locks levels 2 to 7 again (their unlock flags stored false); level 1 is always open.
void startOver();

}  // namespace kit
