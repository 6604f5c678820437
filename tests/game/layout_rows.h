// The layout tests' row checks: a layer's children are its table's rows in drawing order, each
// with its picture, place, scale, z and start state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/text/label.h"
#include "engine/ui/progress_bar.h"

namespace pwtest {

// A sprite's or bar's image, a skeleton's .json, a label's text ("" for anything else).
inline std::string pictureOf(const pw::Node* n) {
  if (auto* s = dynamic_cast<const pw::Sprite*>(n)) return s->imageName();
  if (auto* b = dynamic_cast<const pw::ProgressBar*>(n)) return b->sprite()->imageName();
  if (auto* sk = dynamic_cast<const pw::SkeletonNode*>(n)) return sk->file();
  if (auto* l = dynamic_cast<const pw::Label*>(n)) return l->string();
  return "";
}

// What a layout row says of its node, in window points; what is left unset is not checked.
struct NodeState {
  std::optional<std::string> picture{};
  pw::Vec2 at{};
  float scaleX = 1;
  std::optional<float> scaleY{};  // unset: not checked
  int z = 0;
  bool visible = true;
  std::optional<uint8_t> opacity = 255;  // unset: not checked
  std::optional<pw::Vec2> anchor{};      // checked on sprites only
};

// Position (to 1e-3) and scale (x and y, to 1e-5): to the float rounding of the design factors.
inline void expectPlaced(const pw::Node* n, pw::Vec2 at, pw::Vec2 scale) {
  EXPECT_NEAR(n->positionX(), at.x, 1e-3f);
  EXPECT_NEAR(n->positionY(), at.y, 1e-3f);
  EXPECT_NEAR(n->scaleX(), scale.x, 1e-5f);
  EXPECT_NEAR(n->scaleY(), scale.y, 1e-5f);
}

// One row: the node's picture, place, scale, z and start state.
inline void expectNode(const pw::Node* n, const NodeState& s) {
  if (s.picture) {
    EXPECT_EQ(pictureOf(n), *s.picture);
  }
  EXPECT_NEAR(n->positionX(), s.at.x, 1e-3f);
  EXPECT_NEAR(n->positionY(), s.at.y, 1e-3f);
  EXPECT_NEAR(n->scaleX(), s.scaleX, 1e-5f);
  if (s.scaleY) {
    EXPECT_NEAR(n->scaleY(), *s.scaleY, 1e-5f);
  }
  EXPECT_EQ(n->localZOrder(), s.z);
  EXPECT_EQ(n->isVisible(), s.visible);
  if (s.opacity) {
    EXPECT_EQ(n->opacity(), *s.opacity);
  }
  if (s.anchor && dynamic_cast<const pw::Sprite*>(n)) {
    EXPECT_EQ(n->anchorPoint(), *s.anchor);
  }
}

// The parent's children are the rows' nodes in drawing order (by z, then as added); `check`
// checks each row's own state. Each row has `what` and `node`.
template <class Row, class Check>
void expectRows(const pw::Node* parent, const std::vector<Row>& rows, const Check& check) {
  const auto& children = parent->children();
  ASSERT_EQ(children.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(r.what);
    ASSERT_NE(r.node, nullptr);
    EXPECT_EQ(children[i], r.node) << "drawing order";
    check(r);
  }
}

}  // namespace pwtest
