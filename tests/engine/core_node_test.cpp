// The scene graph's geometry and order: z and insertion order, bounding boxes under scale,
// rotation and anchors, the vertical-axis mirror, and point conversion between spaces.

#include <vector>

#include "tests/engine/core_fixture.h"

namespace pw::testing {
namespace {

using Nodes = EngineTest;

TEST_F(Nodes, ChildrenDrawInZThenInsertionOrder) {
  Node* parent = addNode();
  struct Child {
    int z;
    int tag;
  };
  const Child adds[] = {{2, 1}, {0, 2}, {-1, 3}, {0, 4}, {2, 5}, {1, 6}};
  for (const Child& c : adds) parent->addChild(Node::create(), c.z, c.tag);
  std::vector<int> order;
  // No frame runs between adding and reading, so children() must already be in order here. Equal z
  // keeps insertion order: tags 2 and 4 at z 0, then 1 and 5 at z 2.
  for (Node* c : parent->children()) order.push_back(c->tag());
  EXPECT_EQ(order, (std::vector<int>{3, 2, 4, 6, 1, 5}));

  parent->childByTag(2)->setLocalZOrder(5);  // a re-ordered child goes behind its new equals
  order.clear();
  for (Node* c : parent->children()) order.push_back(c->tag());
  // No other child has z 5, so tag 2 goes from second to last and the rest keep their order.
  EXPECT_EQ(order, (std::vector<int>{3, 4, 6, 1, 5, 2}));
}

TEST_F(Nodes, BoundingBoxIsTheTransformedContentBox) {
  struct Case {
    const char* name;
    Vec2 anchor;
    float sx, sy, rotation;
    Rect expected;
  };
  // A 100 x 40 node at (200, 300).
  const Case cases[] = {
      {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, Rect(150, 280, 100, 40)},
      {"corner anchor", {0, 0}, 1, 1, 0, Rect(200, 300, 100, 40)},
      {"scaled per axis", {0.5f, 0.5f}, 2, 0.5f, 0, Rect(100, 290, 200, 20)},
      {"negative scale", {0, 0}, -1, 1, 0, Rect(100, 300, 100, 40)},
      {"quarter turn", {0.5f, 0.5f}, 1, 1, 90, Rect(180, 250, 40, 100)},
  };
  // The anchor is the point that lands on (200, 300) and stays fixed under scale and rotation.
  // Scaled by (2, 0.5) about the centre, the box is 200 x 20 and starts at (200 - 100, 300 - 10).
  // Scale -1 from the corner spans x 100 to 200, and the box still reports a positive width. The
  // quarter turn swaps the sides to 40 x 100.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = addNode({200, 300}, {100, 40});
    n->setAnchorPoint(c.anchor);
    n->setScale(c.sx, c.sy);
    n->setRotation(c.rotation);
    Rect b = n->boundingBox();
    EXPECT_NEAR(b.origin.x, c.expected.origin.x, 1e-3);
    EXPECT_NEAR(b.origin.y, c.expected.origin.y, 1e-3);
    EXPECT_NEAR(b.size.width, c.expected.size.width, 1e-3);
    EXPECT_NEAR(b.size.height, c.expected.size.height, 1e-3);
  }
}

TEST_F(Nodes, HalfTurnAboutTheVerticalAxisMirrors) {
  Node* n = addNode({500, 400}, {100, 50});
  n->setAnchorPoint({0.5f, 0.5f});
  // The middle of the left edge lies 50 left of the centre anchor, so it starts at x 500 - 50 and
  // the half turn takes it to 500 + 50.
  const Vec2 leftEdge = n->convertToWorldSpace({0, 25});
  EXPECT_NEAR(leftEdge.x, 450, 1e-3);
  n->setRotationY(180);
  const Vec2 mirrored = n->convertToWorldSpace({0, 25});
  EXPECT_NEAR(mirrored.x, 550, 1e-3);
  EXPECT_NEAR(mirrored.y, 400, 1e-3);
  // The box stays where it was: a mirror is not a move.
  EXPECT_NEAR(n->boundingBox().origin.x, 450, 1e-3);
  // The mirrored left edge is now at 550 and the right one at 450, yet the width must not turn
  // negative.
  EXPECT_NEAR(n->boundingBox().size.width, 100, 1e-3);
}

TEST_F(Nodes, PointsRoundTripThroughNestedSpaces) {
  Node* outer = addNode({100, 100}, {200, 200});
  outer->setScale(2);
  outer->setRotation(30);
  Node* inner = Node::create();
  inner->setPosition(40, 10);
  inner->setRotationY(180);
  outer->addChild(inner);
  const Vec2 world(321, 123);
  // The inverse has to undo the mirror and offset of inner as well as the scale and turn of outer.
  // This shows that the two conversions cancel out, not where the point lands in between.
  const Vec2 back = inner->convertToWorldSpace(inner->convertToNodeSpace(world));
  EXPECT_NEAR(back.x, world.x, 1e-3);
  EXPECT_NEAR(back.y, world.y, 1e-3);
}

TEST_F(Nodes, OpacityAndScaleReadBackExactly) {
  Node* n = addNode();
  for (int o : {0, 1, 127, 253, 254, 255}) {
    n->setOpacity(static_cast<uint8_t>(o));
    EXPECT_EQ(n->opacity(), o);
  }
  // Neither value is exact in binary, so the exact comparison fails if the setter or getter does
  // arithmetic that rounds.
  n->setScale(0.3f, 1.7f);
  EXPECT_EQ(n->scaleX(), 0.3f);
  EXPECT_EQ(n->scaleY(), 1.7f);
}

TEST_F(Nodes, LookupByTagAndName) {
  Node* n = addNode();
  Node* a = Node::create();
  a->setName("shampoo");
  n->addChild(a, 0, 7);
  EXPECT_EQ(n->childByTag(7), a);
  EXPECT_EQ(n->childByName("shampoo"), a);
  EXPECT_EQ(n->childByName("towel"), nullptr);
  a->removeFromParent();
  // Ask the parent, not a: the test holds no reference of its own, so the child may be gone after
  // removal.
  EXPECT_EQ(n->childByTag(7), nullptr);
}

}  // namespace
}  // namespace pw::testing
