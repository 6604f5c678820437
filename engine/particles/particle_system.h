// A particle effect from a .plist file (keys in docs/formats.md). Particles are emitted at the
// node's position and live in its parent's space. When its duration is over and the last
// particle has died, the effect draws nothing and costs nothing per frame.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/node.h"

namespace pw {

struct ParticleConfig;

class ParticleSystem : public Node {
 public:
  // Never null: a missing or malformed file is reported and gives an empty effect.
  static ParticleSystem* create(const std::string& plistFile);
  const char* typeName() const override { return "particles"; }
  const std::string& file() const { return file_; }

  // Emitting time in seconds; -1 emits for ever.
  void setDuration(float seconds);
  float duration() const;
  // Life of each particle in seconds (and its variance).
  void setLife(float seconds);
  void setLifeVar(float seconds);
  float life() const;
  void stopSystem();
  void resetSystem();
  bool isActive() const;        // still emitting
  size_t particleCount() const;  // live particles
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
