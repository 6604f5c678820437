// What the front-end screens share beside the kit: layouts that mix pictures and skeletons (the
// menu family stands between its pictures), and the bar-type progress bars of the title and
// loading screens, which scale their pictures by x and y factors instead of the uniform scale.
#pragma once

#include <span>
#include <string>
#include <variant>

#include "app/kit.h"
#include "engine/text/label.h"
#include "engine/ui/progress_bar.h"

namespace screens {

// The slow idle of every skeleton on these screens.
inline constexpr float kSkeletonTimeScale = 0.1f;

// One row of a layout that mixes sprites and skeletons; the rows are built in table order.
using Row = std::variant<kit::LayoutRow, kit::SkeletonRow>;
void buildRows(pw::Node* parent, const kit::ActivityMembers& m, std::span<const Row> rows);

// A bar-type progress bar over a picture, percentage 0: which way it fills is its midpoint and
// bar change rate.
struct BarRow {
  pw::ProgressBar** member;
  const char* image;
  pw::Vec2 at;
  pw::Vec2 anchor, midpoint, rate;
  bool visible = true;
};
// Builds the bar at (fx X, fy Y) with scale (fx, fy) and adds it to parent at z-order 0.
void buildBar(pw::Node* parent, const BarRow& row, float fx, float fy);

// A line of "arial.ttf" text centred on a design point, scale u, in one colour, added at z
// (the words on the grown-ups' controls). Null when the font cannot be read.
pw::Label* addCaption(pw::Node* parent, const kit::ActivityMembers& m, const std::string& text,
                      float size, pw::Vec2 at, pw::Color4B colour, int z = 1);

}  // namespace screens
