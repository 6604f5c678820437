// What a Spine skeleton file holds once read (the subset in docs/formats.md): bones, slots, the
// default skin's region attachments placed on atlas regions, and animations as timelines. Data is
// immutable after loading and shared by every node made from the same files at the same scale.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/image_cache.h"
#include "engine/core/math.h"
#include "engine/formats/texture_atlas.h"

namespace pw {

struct BoneData {
  std::string name;
  int parent = -1;  // index of an earlier bone; -1 for the root
  float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct RegionAttachment {
  std::string name;
  int page = 0;
  Vec2 corners[4];  // bone space: bottom-left, bottom-right, top-left, top-right of the picture
  float u[4], v[4];
  Color4F color;
};

struct SlotData {
  std::string name;
  int bone = 0;
  Color4F color;
  int attachment = -1;  // index into `attachments` of the setup attachment, -1 for none
  // The default skin's attachments of this slot, looked up by name.
  std::vector<RegionAttachment> attachments;
  int findAttachment(const std::string& name) const;
};

// How a value moves from one key to the next.
struct Curve {
  enum Type { Linear, Stepped, Bezier } type = Linear;
  float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
  // Maps the fraction of time between two keys to the fraction of the value change.
  float apply(float t) const;
};

struct BoneTimeline {
  enum Kind { Rotate, Translate, Scale } kind;
  int bone;
  struct Key {
    float time, x, y;  // rotate uses x only
    Curve curve;
  };
  std::vector<Key> keys;
};

struct AttachmentTimeline {
  int slot;
  struct Key {
    float time;
    int attachment;  // -1 hides the slot
  };
  std::vector<Key> keys;
};

struct ColorTimeline {
  int slot;
  struct Key {
    float time;
    Color4F color;
    Curve curve;
  };
  std::vector<Key> keys;
};

struct AnimationData {
  std::string name;
  float duration = 0;  // time of the last key
  std::vector<BoneTimeline> bones;
  std::vector<AttachmentTimeline> attachments;
  std::vector<ColorTimeline> colors;
};

struct SkeletonData {
  std::string file;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // in draw order
  std::vector<AnimationData> animations;
  std::vector<ImagePtr> pages;
  const AnimationData* findAnimation(const std::string& name) const;
};

// Reads the files from the pack at a scale. Every problem is reported naming the file; a file
// that cannot be used (unreadable, malformed, a slot or bone naming a missing bone) gives nothing.
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonFile,
                                                     const std::string& atlasFile, float scale);

}  // namespace pw
