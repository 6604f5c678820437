// What the front-end screens need beside the kit: looping skeletons (the menu family and the level
// icons) and the per-axis placement of the title and loading screens, whose sprites are scaled by
// x and y factors of their own instead of the kit's uniform scale.
#pragma once

#include <span>
#include <string>

#include "app/kit.h"
#include "engine/skeleton/skeleton_node.h"

namespace screens {

// The slow idle of every skeleton on these screens.
inline constexpr float kSkeletonTimeScale = 0.1f;

// A skeleton made at scale u, placed at a design point, playing `animation` on track 0 for ever
// at the slow time scale; added to parent at z-order 0.
pw::SkeletonNode* addLoopingSkeleton(pw::Node* parent, const kit::ActivityMembers& m,
                                     const std::string& json, const std::string& atlas, pw::Vec2 at,
                                     const std::string& animation);

// Re-places the sprites of rows built by kit::buildLayout with per-axis factors: position
// (fx X, fy Y) and scale (fx k, fy k).
void placePerAxis(std::span<const kit::LayoutRow> rows, float fx, float fy);

}  // namespace screens
