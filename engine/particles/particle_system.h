// A particle effect from a .plist file (keys in docs/formats.md). Particles are simulated in the
// emitter's own space, so the node's scale and rotation shape the whole effect, and by default
// stay in the parent's space where they were emitted. When its duration is over and the last
// particle has died, the effect draws nothing and costs nothing per frame.
#pragma once

#include <memory>
#include <string>

#include "engine/particles/particle_config.h"
#include "engine/scene/node.h"

namespace pw {

class ParticleSystem : public Node {
 public:
  // The game's "infinite" duration.
  static constexpr float kDurationInfinity = -1;

  // Never null: a missing or malformed file is reported and gives an empty effect.
  static ParticleSystem* create(const std::string& plistFile);
  static ParticleSystem* create(const ParticleConfig& config, const std::string& name);
  const char* typeName() const override { return "particles"; }
  const std::string& file() const { return file_; }
  // False for the empty effect of a file that could not be loaded.
  bool isLoaded() const;

  // Emitting time in seconds, counted from creation (or the last reset); negative emits for ever.
  void setDuration(float seconds);
  float duration() const;
  // Life of each particle emitted from now on, in seconds (and its variance).
  void setLife(float seconds);
  void setLifeVar(float seconds);
  float life() const;
  void setPositionType(ParticlePositionType t);
  // Stops emitting; live particles run out their life.
  void stopSystem();
  // Starts over: no particles, emitting from time 0.
  void resetSystem();
  bool isActive() const;         // still emitting
  bool isFinished() const;       // done emitting and every particle dead
  size_t particleCount() const;  // live particles
  size_t emittedTotal() const;   // particles emitted since the last reset
  // When on, a finished effect removes itself from its parent. Off by default: the game keeps
  // handles to its effects and runs actions on them after they have finished.
  void setAutoRemoveOnFinish(bool on);

  void update(float dt) override;
  void draw(RenderContext& ctx, const DrawState& st) override;

 protected:
  ParticleSystem();
  ~ParticleSystem() override;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string file_;
};

}  // namespace pw
