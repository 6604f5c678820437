// A Spine skeleton (JSON + atlas, subset in docs/formats.md) made at a scale. Animations are set
// by name on tracks, applied in track order each frame so a higher track overrides what it keys;
// time scale speeds them all up or slows them down. Clearing a track leaves the pose where it
// was. The bounding box is the box of the current pose's attachments in the parent's space (the
// tap area of the level icons). The skeleton's origin is the node's position.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/node.h"

namespace pw {

struct SkeletonData;

class SkeletonNode : public Node {
 public:
  // Never null: a missing or malformed file is reported and gives an empty skeleton.
  static SkeletonNode* create(const std::string& jsonFile, const std::string& atlasFile,
                              float scale = 1.0f);
  const char* typeName() const override { return "skeleton"; }
  const std::string& file() const { return file_; }
  bool isLoaded() const;

  // An unknown name logs one line and changes nothing.
  void setAnimation(int track, const std::string& name, bool loop);
  // Queues an animation after the track's last one: it starts `delay` seconds after that one
  // started, or, with a delay of 0 or less, when it ends (a looping one at the end of a cycle)
  // plus the delay.
  void addAnimation(int track, const std::string& name, bool loop, float delay = 0);
  void clearTrack(int track = 0);
  void clearTracks();
  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  void setTimeScale(float s);
  float timeScale() const;
  // Name of the animation playing on a track ("" when none).
  std::string currentAnimation(int track = 0) const;
  bool hasAnimation(const std::string& name) const;

  // The pose, for inspection: a bone's transform to the node's space and a slot's attachment.
  // Unknown names give the identity and "".
  Affine boneWorldTransform(const std::string& bone) const;
  std::string slotAttachment(const std::string& slot) const;
  Color4F slotColor(const std::string& slot) const;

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
