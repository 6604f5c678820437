// Skeletons: the setup pose of a small bone chain, timelines sampled on the fixed clock (linear,
// stepped, bezier; looping or not; time scale), tracks, the setup pose reset, the pose's
// bounding box, the batched draw from atlas regions, and malformed skeleton and atlas files.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/formats/texture_atlas.h"
#include "engine/skeleton/skeleton_node.h"
#include "tests/engine/particles_fixture.h"

namespace pw::testing {
namespace {

float degrees(const Affine& m) {
  return std::atan2(m.b, m.a) * 180 / kPi;
}

void expectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.minX(), want.minX(), 1e-3);
  EXPECT_NEAR(got.minY(), want.minY(), 1e-3);
  EXPECT_NEAR(got.size.width, want.size.width, 1e-3);
  EXPECT_NEAR(got.size.height, want.size.height, 1e-3);
}

class SkeletonTest : public TestDataTest {
 protected:
  // The chain: root; "upper" 10 along the root's x, turned a quarter; "lower" 20 along upper's
  // x, turned back, twice as wide. Slot "body" (a 32 x 32 box on the root) and "arm" (a 16 x 8
  // bar on lower, half transparent).
  SkeletonNode* chain(float scale = 1, Vec2 pos = {100, 50}) {
    SkeletonNode* s = SkeletonNode::create("skeleton/chain.json", "skeleton/chain.atlas", scale);
    s->setPosition(pos);
    scene->addChild(s);
    return s;
  }
};

TEST_F(SkeletonTest, SetupPoseChainsBoneTransformsAtTheScaleItWasMadeAt) {
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    SkeletonNode* s = chain(scale);
    ASSERT_TRUE(s->isLoaded());
    Affine upper = s->boneWorldTransform("upper"), lower = s->boneWorldTransform("lower");
    EXPECT_NEAR(upper.tx, 10 * scale, 1e-4);
    EXPECT_NEAR(upper.ty, 0, 1e-4);
    EXPECT_NEAR(degrees(upper), 90, 1e-3);
    // Lower sits 20 along upper's x axis, which points up; its own turn cancels upper's.
    EXPECT_NEAR(lower.tx, 10 * scale, 1e-4);
    EXPECT_NEAR(lower.ty, 20 * scale, 1e-4);
    EXPECT_NEAR(lower.a, 2, 1e-5);
    EXPECT_NEAR(lower.b, 0, 1e-5);
    EXPECT_NEAR(lower.c, 0, 1e-5);
    EXPECT_NEAR(lower.d, 1, 1e-5);
    s->removeFromParent();
  }
  EXPECT_TRUE(Assets::problems().empty());
}

TEST_F(SkeletonTest, RotateTimelineFollowsItsCurvesLoopAndTimeScale) {
  // "swing" turns upper by 0 at 0 s, linear to 40 at 1 s, held (stepped) until 80 at 2 s, then a
  // bezier (0, 0, 0, 1) to 20 at 4 s: a quarter of the way in time is x = 1/8 on that curve.
  const float curveAt2_5 = 80 + (20 - 80) * 0.690551f;
  struct Case {
    bool loop;
    float timeScale;
    int frames;
    float angle;  // added to upper's setup turn of 90
  } cases[] = {
      {true, 1, 30, 20},   {true, 1, 59, 39.333f},     {true, 1, 61, 40},      {true, 1, 90, 40},
      {true, 1, 135, 50},  {true, 1, 150, curveAt2_5}, {true, 1, 250, 6.667f}, {false, 1, 250, 20},
      {false, 1, 600, 20}, {true, 0.5f, 60, 20},       {true, 2, 15, 20},      {true, 0, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "loop " << c.loop << " scale " << c.timeScale << " frames " << c.frames);
    SkeletonNode* s = chain();
    s->setTimeScale(c.timeScale);
    s->setAnimation(0, "swing", c.loop);
    frames(c.frames);
    EXPECT_NEAR(degrees(s->boneWorldTransform("upper")), 90 + c.angle, 0.01);
    EXPECT_EQ(s->currentAnimation(0), "swing");
    s->removeFromParent();
  }
}

TEST_F(SkeletonTest, ScaleTranslateAndSlotTimelines) {
  SkeletonNode* s = chain();
  s->setAnimation(0, "grow", false);  // the 3.8 curve form, x = 1/8 at 0.25 s
  frames(15);
  Affine lower = s->boneWorldTransform("lower");
  EXPECT_NEAR(lower.a, 2 * 2, 1e-3);  // setup 2, times 1 + (3 - 1) / 2
  EXPECT_NEAR(lower.d, 0.75f, 1e-3);  // 1 + (0.5 - 1) / 2

  s->setToSetupPose();
  s->setAnimation(0, "move", false);
  struct Step {
    int frames;  // more frames from the previous step
    float rootX;
    const char* arm;
    Color4F body;
  } steps[] = {
      {15, 25, "bar", {1, 0.75f, 0.75f, 0.87549f}},
      {15, 50, "bar2", {1, 0.5f, 0.5f, 0.75098f}},
      {36, 100, "", {1, 0, 0, 0.50196f}},  // past the end: held, the arm hidden
  };
  for (const Step& st : steps) {
    frames(st.frames);
    SCOPED_TRACE(st.arm);
    EXPECT_NEAR(s->boneWorldTransform("root").tx, st.rootX, 1e-3);
    EXPECT_EQ(s->slotAttachment("arm"), st.arm);
    Color4F c = s->slotColor("body");
    EXPECT_NEAR(c.g, st.body.g, 1e-3);
    EXPECT_NEAR(c.a, st.body.a, 1e-3);
  }
}

TEST_F(SkeletonTest, TracksApplyInOrderAndClearingKeepsThePose) {
  SkeletonNode* s = chain();
  s->setAnimation(0, "swing", true);
  s->setAnimation(1, "hold", true);  // keys upper at 10: overrides track 0
  frames(30);
  EXPECT_NEAR(degrees(s->boneWorldTransform("upper")), 100, 1e-3);
  EXPECT_EQ(s->currentAnimation(1), "hold");

  // Before its first key (0.5 s) a higher track leaves what the lower one set.
  s->setAnimation(1, "late", false);
  frames(15);
  EXPECT_NEAR(degrees(s->boneWorldTransform("upper")), 90 + 30, 1e-3);  // swing at 0.75 s
  frames(15);
  EXPECT_NEAR(degrees(s->boneWorldTransform("upper")), 90 + 50, 1e-3);  // late's key
  frames(15);
  EXPECT_NEAR(degrees(s->boneWorldTransform("upper")), 90 + 50, 1e-3);  // held, over swing's 40

  s->clearTrack(1);
  EXPECT_EQ(s->currentAnimation(1), "");
  frames(15);  // track 0 alone: 1.5 s into swing, held at 40 by the stepped key
  EXPECT_NEAR(degrees(s->boneWorldTransform("upper")), 130, 1e-3);

  s->clearTracks();
  EXPECT_EQ(s->currentAnimation(0), "");
  frames(30);
  EXPECT_NEAR(degrees(s->boneWorldTransform("upper")), 130, 1e-3);  // the pose stays
  EXPECT_FALSE(s->isUpdateEnabled());                               // and costs nothing

  s->setAnimation(0, "move", false);
  frames(60);
  s->setToSetupPose();
  EXPECT_NEAR(degrees(s->boneWorldTransform("upper")), 90, 1e-3);
  EXPECT_NEAR(s->boneWorldTransform("root").tx, 0, 1e-3);
  EXPECT_EQ(s->slotAttachment("arm"), "bar");
  EXPECT_NEAR(s->slotColor("body").a, 1, 1e-6);

  // A queued animation takes over when the one before it ends.
  s->setAnimation(0, "move", false);
  s->addAnimation(0, "swing", true, 0);
  frames(55);
  EXPECT_EQ(s->currentAnimation(0), "move");
  frames(10);
  EXPECT_EQ(s->currentAnimation(0), "swing");
}

TEST_F(SkeletonTest, AnUnknownAnimationLogsOnceAndChangesNothing) {
  SkeletonNode* s = chain();
  s->setAnimation(0, "swing", true);
  frames(30);
  s->setAnimation(0, "dance", true);
  s->setAnimation(0, "dance", false);
  s->addAnimation(0, "dance", true);
  EXPECT_TRUE(reported("skeleton/chain.json", "no animation \"dance\""));
  EXPECT_EQ(Assets::problems().size(), 1u);
  EXPECT_EQ(s->currentAnimation(0), "swing");
  EXPECT_FALSE(s->hasAnimation("dance"));
  frames(30);
  EXPECT_NEAR(degrees(s->boneWorldTransform("upper")), 130, 1e-3);
}

TEST_F(SkeletonTest, BoundingBoxIsTheCurrentPosesAttachmentsInTheParentsSpace) {
  SkeletonNode* s = chain();
  // The box on the root spans -16..16; the bar on lower spans x 10..42 (twice its 16) and y 16..24.
  expectRect(s->boundingBox(), Rect(84, 34, 58, 40));
  s->setAnimation(0, "move", false);
  frames(45);  // root 75 along, the arm shows the 32-long "bar2", twice as wide again
  expectRect(s->boundingBox(), Rect(159, 34, 90, 40));
  frames(21);  // root 100 along, the arm hidden
  expectRect(s->boundingBox(), Rect(184, 34, 32, 32));
  s->setScale(2);
  expectRect(s->boundingBox(), Rect(268, 18, 64, 64));
}

TEST_F(SkeletonTest, DrawsAttachmentsFromTheirRegionsInOneBatch) {
  SkeletonNode* s = chain();
  s->setOpacity(128);
  RecordingContext setup = drawn();
  ASSERT_EQ(setup.calls.size(), 1u);
  ASSERT_EQ(setup.calls[0].vertices.size(), 8u);
  const Vertex* body = &setup.calls[0].vertices[0];
  const Vertex* bar = &setup.calls[0].vertices[4];
  EXPECT_EQ(body[0].x, 84);
  EXPECT_EQ(body[0].y, 34);
  EXPECT_EQ(body[0].color, (Color4B{255, 255, 255, 128}));
  EXPECT_EQ(bar[0].color.a, 64);      // the slot's half alpha times the node's
  EXPECT_NEAR(bar[0].u, 0.5f, 1e-6);  // "green" at (32, 0), 16 x 8 of a 64 x 32 page
  EXPECT_NEAR(bar[0].v, 0.25f, 1e-6);
  EXPECT_NEAR(bar[3].u, 0.75f, 1e-6);
  EXPECT_NEAR(bar[3].v, 0.0f, 1e-6);

  s->setAnimation(0, "move", false);
  frames(45);
  RecordingContext moved = drawn();
  ASSERT_EQ(moved.calls.size(), 1u);
  // "blue" lies turned in the page: its bottom-left corner samples the region's bottom right.
  const Vertex* bar2 = &moved.calls[0].vertices[4];
  EXPECT_NEAR(bar2[0].x, 185, 1e-3);
  EXPECT_NEAR(bar2[0].u, 0.875f, 1e-6);
  EXPECT_NEAR(bar2[0].v, 1.0f, 1e-6);
  EXPECT_NEAR(bar2[3].u, 0.75f, 1e-6);
  EXPECT_NEAR(bar2[3].v, 0.0f, 1e-6);

  frames(21);
  EXPECT_EQ(drawn().calls.at(0).vertices.size(), 4u);  // the hidden arm is not drawn
  s->setOpacity(0);
  EXPECT_TRUE(drawn().calls.empty());
}

TEST_F(SkeletonTest, MalformedFilesAreReportedByName) {
  struct Case {
    const char* json;
    const char* atlas;
    const char* blamed;
    const char* problem;
    bool loads;  // the rest of the skeleton still works
  } cases[] = {
      {"skeleton/bad/truncated.json", "skeleton/chain.atlas", "truncated.json", "not valid JSON",
       false},
      {"skeleton/bad/no_bone.json", "skeleton/chain.atlas", "no_bone.json",
       "slot \"hat\" is on bone \"ghost\", which does not exist", false},
      {"skeleton/bad/bad_parent.json", "skeleton/chain.atlas", "bad_parent.json",
       "parent \"upper\", not an earlier bone", false},
      {"skeleton/bad/wrong_type.json", "skeleton/chain.atlas", "wrong_type.json",
       "bone \"upper\": \"rotation\" should be a number", false},
      {"skeleton/chain.json", "skeleton/bad/broken.atlas", "broken.atlas",
       "line 16: bad \"xy\" value", false},
      {"skeleton/absent.json", "skeleton/chain.atlas", "absent.json", "missing asset", false},
      {"skeleton/bad/region_missing.json", "skeleton/chain.atlas", "region_missing.json",
       "has no region \"purple\"", true},
      {"skeleton/bad/mesh.json", "skeleton/chain.atlas", "mesh.json",
       "\"blob\" of slot \"arm\" is a mesh attachment", true},
      {"skeleton/bad/anim_missing_bone.json", "skeleton/chain.atlas", "anim_missing_bone.json",
       "keys bone \"ghost\"", true},
      // Named by where it is and what it is, never by a dump of the value.
      {"skeleton/bad/object_curve.json", "skeleton/chain.atlas", "object_curve.json",
       "animation \"swing\", bone \"upper\" rotate key 1: \"curve\" is object, not a name", false},
      {"skeleton/bad/deep_curve.json", "skeleton/chain.atlas", "deep_curve.json",
       "nested more than 64 deep", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    SkeletonNode* s = SkeletonNode::create(c.json, c.atlas);
    s->setPosition(100, 50);
    scene->addChild(s);
    EXPECT_TRUE(reported(c.blamed, c.problem));
    EXPECT_EQ(s->isLoaded(), c.loads);
    expectRect(s->boundingBox(), c.loads ? Rect(84, 34, 58, 40) : Rect(100, 50, 0, 0));
    s->setAnimation(0, "swing", true);
    s->setToSetupPose();
    frames(2);
    EXPECT_EQ(s->currentAnimation(0), c.loads ? "swing" : "");
    EXPECT_EQ(drawn().calls.empty(), !c.loads);
    s->removeFromParent();
  }
}

TEST_F(SkeletonTest, AtlasReaderTakesBothLayoutsAndSeveralPages) {
  std::string error;
  auto atlas = parseAtlas(
      "\nfirst.png\nsize: 128,64\nformat: RGBA8888\nfilter: Nearest,Linear\nrepeat: none\n"
      "a\n  rotate: false\n  xy: 1, 2\n  size: 3, 4\n  index: -1\n"
      "b\n  bounds: 5, 6, 7, 8\n  offsets: 1, 1, 9, 10\n  rotate: 90\n"
      "\nsecond.png\nsize: 32,32\nc\n  xy: 0, 0\n  size: 32, 32\n  orig: 40, 40\n  offset: 4, 2\n",
      error);
  ASSERT_TRUE(atlas) << error;
  ASSERT_EQ(atlas->pages.size(), 2u);
  EXPECT_EQ(atlas->pages[0].file, "first.png");
  EXPECT_EQ(atlas->pages[0].width, 128);
  EXPECT_EQ(atlas->pages[0].minFilter, "Nearest");
  EXPECT_EQ(atlas->pages[0].magFilter, "Linear");
  const AtlasRegion* a = atlas->find("a");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->origWidth, 3);  // orig defaults to the size
  EXPECT_EQ(a->origHeight, 4);
  const AtlasRegion* b = atlas->find("b");
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->rotate);
  EXPECT_EQ(b->x + b->y + b->width + b->height, 5 + 6 + 7 + 8);
  EXPECT_EQ(b->origWidth, 9);
  const AtlasRegion* c = atlas->find("c");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->page, 1);
  EXPECT_EQ(c->offsetX, 4);
  EXPECT_EQ(c->offsetY, 2);

  struct Bad {
    const char* text;
    const char* error;
  } bad[] = {
      {"", "has no page"},
      {"p.png\nsize: 1,x\n", "line 2: bad page size"},
      {"p.png\nr\n  xy: 1, 2\n", "region \"r\" has no xy or size"},
      {"p.png\nr\n  xy: 1, 2, 3\n  size: 1, 1\n", "line 3: bad \"xy\""},
      {"p.png\nr\n  rotate: sideways\n", "line 3: bad \"rotate\""},
  };
  for (const Bad& t : bad) {
    SCOPED_TRACE(t.text);
    std::string why;
    EXPECT_FALSE(parseAtlas(t.text, why));
    EXPECT_NE(why.find(t.error), std::string::npos) << why;
  }
}

}  // namespace
}  // namespace pw::testing
