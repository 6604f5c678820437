// A skeleton drawn by the GL renderer: the setup pose and the pose partway through an animation,
// checked where the test chain's red box and half-transparent arm must land.
#include <filesystem>

#include "engine/skeleton/skeleton_node.h"
#include "tests/engine/render_fixture.h"

namespace pw::testing {
namespace {

using SkeletonDrawing = RenderTest;

TEST_F(SkeletonDrawing, ThePoseAtAGivenTime) {
  for (const char* f : {"chain.json", "chain.atlas"})
    std::filesystem::copy_file(std::filesystem::path(PEBBLEWICK_TEST_DATA) / "skeleton" / f,
                               dir / f);
  // The atlas page: red 32 x 32, green 16 x 8, and blue 32 x 8 stored turned (8 x 32).
  picture("chain.png", 64, 32, [](int x, int y) {
    if (x < 32) return kRed;
    if (x < 48) return y < 8 ? kGreen : Color4B{0, 0, 0, 0};
    return x < 56 ? kBlue : Color4B{0, 0, 0, 0};
  });
  SkeletonNode* s = SkeletonNode::create("chain.json", "chain.atlas", 0.5f);
  s->setPosition(16, 24);
  scene->addChild(s);
  draw();
  // The box covers 8..24 x 16..32; the arm, half transparent, 21..37 x 32..36.
  EXPECT_TRUE(near(at(16, 24), kRed));
  EXPECT_TRUE(near(at(30, 34), Color4B{0, 128, 0, 255}));
  EXPECT_TRUE(near(at(30, 24), kBlack));

  s->setAnimation(0, "move", false);
  frames(33);  // 0.55 s: the root 27.5 along, the arm shows the blue bar, the box reddens
  draw();
  EXPECT_TRUE(near(at(16, 24), kBlack));
  EXPECT_GT(at(43, 24).r, 150);
  EXPECT_LT(at(43, 24).g, 100);
  EXPECT_TRUE(near(at(55, 34), Color4B{0, 0, 128, 255}));
}

}  // namespace
}  // namespace pw::testing
