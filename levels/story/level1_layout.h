// Skeleton rows for the level 1 layouts: the kit's layout table makes sprites only, and these
// scenes interleave sprites with Spine characters, so a skeleton row reads the same way: member,
// files (base name of the .json and .atlas), design point, data scale k (k x u), z, time scale,
// looping start animation and visibility.
#pragma once

#include <span>

#include "app/kit.h"
#include "engine/skeleton/skeleton_node.h"

namespace level1 {

struct SkeletonRow {
  pw::SkeletonNode** member;
  const char* files;
  pw::Vec2 at;
  float k = 1;
  int z = 0;
  float timeScale = 1;
  const char* animation = nullptr;
  bool visible = true;
};

// Creates every row's skeleton in order and adds it to parent.
void buildSkeletons(pw::Node* parent, const kit::ActivityMembers& m,
                    std::span<const SkeletonRow> rows);

// Clears the tracks, sets the setup pose, then loops `animation` on track 0 at `timeScale`: how
// every character here changes what it is doing. Without a time scale the current one is kept.
void switchAnimation(pw::SkeletonNode* skeleton, const char* animation, float timeScale);
void switchAnimation(pw::SkeletonNode* skeleton, const char* animation);

}  // namespace level1
