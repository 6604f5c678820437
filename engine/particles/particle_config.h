// The parameters of a particle effect as read from its .plist file (keys and defaults in
// docs/formats.md). Loading reports every problem with the file by name; a file that cannot be
// used at all (unreadable, not a property list, no particle picture) gives nothing.
#pragma once

#include <optional>
#include <string>

#include "engine/core/math.h"

namespace pw {

// Where live particles stay when the emitter node moves.
enum class ParticlePositionType {
  Free,      // fixed in the scene: they stay where they were emitted even if an ancestor moves
  Relative,  // fixed in the parent's space: they follow the parent, not the emitter
  Grouped,   // fixed in the emitter's space: they move with it
};

struct ParticleConfig {
  std::string texture;  // pack name of the particle picture
  int maxParticles = 100;
  float duration = -1;  // emitting time; negative emits for ever
  float emissionRate = 100;
  float life = 1, lifeVar = 0;
  float angle = 90, angleVar = 0;  // degrees, counter-clockwise from +x
  float speed = 100, speedVar = 0;
  Vec2 gravity;
  float radialAccel = 0, radialAccelVar = 0;
  float tangentialAccel = 0, tangentialAccelVar = 0;
  Vec2 sourceVar;
  float startSize = 32, startSizeVar = 0;
  float endSize = -1, endSizeVar = 0;  // negative keeps the start size
  float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;  // degrees, clockwise
  Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
  Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
  bool additive = false;
  ParticlePositionType positionType = ParticlePositionType::Relative;
};

// `file` is a pack name; the picture's name is resolved beside it.
std::optional<ParticleConfig> loadParticleConfig(const std::string& file);

}  // namespace pw
