/*
 * Turns table rows into Spine skeletons under a parent node, and restarts a skeleton on another
 * looping animation.
 */
#include "levels/story/level1_layout.h"

#include <string>

namespace level1 {

void buildSkeletons(pw::Node* parent, const kit::ActivityMembers& m,
                    std::span<const SkeletonRow> rows) {
  const float u = kit::uniform(m);
  for (const SkeletonRow& row : rows) {
    const std::string base = row.files;
    // The scale goes into loading the data, not onto the node: k 0.4 with u 1.5 loads at 0.6.
    auto* skeleton = pw::SkeletonNode::create(base + ".json", base + ".atlas", row.k * u);
    skeleton->setPosition(kit::design(m, row.at));
    skeleton->setTimeScale(row.timeScale);
    if (row.animation) skeleton->setAnimation(0, row.animation, true);
    skeleton->setVisible(row.visible);
    parent->addChild(skeleton, row.z);
    if (row.member) *row.member = skeleton;
  }
}

void switchAnimation(pw::SkeletonNode* skeleton, const char* animation, float timeScale) {
  skeleton->clearTracks();
  // Without the setup pose, bones the new animation does not key would keep their old position.
  skeleton->setToSetupPose();
  skeleton->setTimeScale(timeScale);
  skeleton->setAnimation(0, animation, true);
}

void switchAnimation(pw::SkeletonNode* skeleton, const char* animation) {
  switchAnimation(skeleton, animation, skeleton->timeScale());
}

}  // namespace level1
