// A Spine skeleton (JSON + atlas, subset in docs/formats.md) made at a scale. Animations are set
// by name on tracks; time scale speeds them up or slows them down. The bounding box is the box of
// the current pose's attachments in the parent's space (the tap area of the level icons).
#pragma once

#include <memory>
#include <string>

#include "engine/scene/node.h"

namespace pw {

class SkeletonNode : public Node {
 public:
  // Never null: a missing or malformed file is reported and gives an empty skeleton.
  static SkeletonNode* create(const std::string& jsonFile, const std::string& atlasFile,
                              float scale = 1.0f);
  const char* typeName() const override { return "skeleton"; }
  const std::string& file() const { return file_; }

  // An unknown name logs one line and changes nothing.
  void setAnimation(int track, const std::string& name, bool loop);
  void addAnimation(int track, const std::string& name, bool loop, float delay = 0);
  void clearTrack(int track = 0);
  void clearTracks();
  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  void setTimeScale(float s);
  float timeScale() const;
  // Name of the animation on a track ("" when none).
  std::string currentAnimation(int track = 0) const;
  bool hasAnimation(const std::string& name) const;

  Rect boundingBox() const override;
  void update(float dt) override;
  void draw(RenderContext& ctx, const DrawState& st) override;

 protected:
  SkeletonNode();
  ~SkeletonNode() override;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string file_;
};

}  // namespace pw
