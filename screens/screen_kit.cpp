#include "screens/screen_kit.h"

namespace screens {

pw::SkeletonNode* addLoopingSkeleton(pw::Node* parent, const kit::ActivityMembers& m,
                                     const std::string& json, const std::string& atlas, pw::Vec2 at,
                                     const std::string& animation) {
  auto* skeleton = pw::SkeletonNode::create(json, atlas, kit::uniform(m));
  skeleton->setPosition(kit::design(m, at));
  skeleton->setTimeScale(kSkeletonTimeScale);
  skeleton->setAnimation(0, animation, true);
  parent->addChild(skeleton, 0);
  return skeleton;
}

void placePerAxis(std::span<const kit::LayoutRow> rows, float fx, float fy) {
  for (const auto& row : rows) {
    if (!row.member || !*row.member) continue;
    pw::Sprite* sprite = *row.member;
    sprite->setPosition(fx * row.at.x, fy * row.at.y);
    sprite->setScale(fx * row.k, fy * row.k);
  }
}

}  // namespace screens
