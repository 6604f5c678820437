// The family tree: the small tree's drop and return, when frames can be taken, where they land,
// the last three after the first four, done and a second round, a frame on its way home, and
// back and done in each state of both close-ups.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/level5_fixture.h"

namespace level5test {
namespace {

using Tree = HomeworkTest;

TEST_F(Tree, TheSmallTreeGoesBackWhenReleasedOffThePage) {
  PW_REQUIRE_ASSETS();
  openTree();
  EXPECT_EQ(hw->family_tree_popup->opacity(), 255) << "the open page hides the book under it";
  EXPECT_EQ(playsOf([&] { press(kSmallTree); }), std::vector<std::string>{"Button_Drop_Sound.mp3"});
  EXPECT_EQ(at(hw->m.pointer_hand), pw::Vec2(584, 441));
  drag({300, 300});
  EXPECT_EQ(playsOf([&] { release({300, 300}); }), std::vector<std::string>{"return_tool.mp3"});
  EXPECT_EQ(hw->tree_state, View::kTreeWaiting);
  EXPECT_EQ(at(hw->m.pointer_hand), pw::Vec2(112, 558));
  step(0.3);
  EXPECT_EQ(at(hw->tree), kSmallTree);
  EXPECT_EQ(hw->tree->opacity(), 255);
  placeTree();
  EXPECT_EQ(at(hw->tree), pw::Vec2(573, 387));
  EXPECT_FLOAT_EQ(hw->tree->scale(), 1);
  for (int k = 0; k < View::kFrames; ++k) {
    EXPECT_EQ(hw->slots[k]->opacity(), View::kSlotShown) << k;
    EXPECT_EQ(at(hw->slots[k]), View::kFrameTable[k].slot) << k;
  }
}

// The tree settles 1.5 s after it lands; frames pop in at 0.3 s intervals and take a touch only
// once they are full size.
TEST_F(Tree, FramesWaitForTheTreeToSettleAndForTheirOwnPopIn) {
  PW_REQUIRE_ASSETS();
  openTree();
  press(kSmallTree);
  drag(kOnThePage);
  release(kOnThePage);
  mark();
  stepTo(1.0);
  ASSERT_FLOAT_EQ(hw->frames[0]->scale(), 1) << "frame 1 is in";
  EXPECT_TRUE(playsOf([&] { tapAt(View::kFrameTable[0].home); }).empty()) << "tree not settled";
  stepTo(1.5 - kOneFrame);
  EXPECT_TRUE(playsOf([&] { tapAt(View::kFrameTable[0].home); }).empty());
  EXPECT_EQ(playsOf([&] { press(View::kFrameTable[3].home); }), std::vector<std::string>{})
      << "frame 4 is still growing";
  release(View::kFrameTable[3].home);
  EXPECT_EQ(playsOf([&] { press(View::kFrameTable[0].home); }),
            std::vector<std::string>{"Button_Drop_Sound.mp3"});
  EXPECT_EQ(hw->frames[0]->opacity(), 254);
}

// A finger already down on a frame when the tree settles does not take it up: a frame is taken
// only by a touch that begins on it.
TEST_F(Tree, AFingerAlreadyDownWhenTheTreeSettlesTakesNoFrame) {
  PW_REQUIRE_ASSETS();
  openTree();
  press(kSmallTree);
  drag(kOnThePage);
  release(kOnThePage);
  step(1);
  EXPECT_TRUE(playsOf([&] { press(View::kFrameTable[0].home); }).empty());
  step(0.6);
  ASSERT_EQ(hw->tree->opacity(), View::kPlaced);
  drag({600, 200});
  EXPECT_EQ(at(hw->frames[0]), View::kFrameTable[0].home);
  EXPECT_TRUE(playsOf([&] { release({600, 200}); }).empty());
  EXPECT_EQ(playsOf([&] { press(View::kFrameTable[0].home); }),
            std::vector<std::string>{"Button_Drop_Sound.mp3"});
}

TEST_F(Tree, AFrameLandsOnlyOnItsOwnOutline) {
  PW_REQUIRE_ASSETS();
  openTree();
  placeTree();
  const struct {
    const char* what;
    int frame;
    pw::Vec2 dropAt;
    bool lands;
  } cases[] = {
      {"frame 1 on the outline of frame 2", 0, View::kFrameTable[1].slot, false},
      {"frame 2 on the empty page", 1, {700, 200}, false},
      {"frame 3 carried over frame 4's targets", 2, View::kFrameTable[3].targets[0], false},
      {"frame 1 on its own", 0, View::kFrameTable[0].slot, true},
      {"frame 4 by its second target", 3, {342, 358}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pw::Sprite* frame = hw->frames[c.frame];
    press(View::kFrameTable[c.frame].home);
    const auto onDrag = playsOf([&] { drag(c.dropAt); });
    const auto onRelease = playsOf([&] { release(c.dropAt); });
    if (c.lands) {
      ASSERT_EQ(onDrag.size(), 2u);  // the praise, then the chime
      EXPECT_EQ(onDrag[1], "coloring_selected.mp3");
      EXPECT_TRUE(onRelease.empty());
      EXPECT_FALSE(frame->isVisible());
      EXPECT_EQ(frame->opacity(), View::kPlaced);
      step(0.3);
      EXPECT_EQ(hw->slots[c.frame]->opacity(), View::kPlaced);
      EXPECT_EQ(hw->frame_particle->position(), View::kFrameTable[c.frame].slot);
    } else {
      EXPECT_TRUE(onDrag.empty());
      EXPECT_EQ(onRelease, std::vector<std::string>{"return_tool.mp3"});
      step(0.35);
      EXPECT_EQ(at(frame), View::kFrameTable[c.frame].home);
      EXPECT_EQ(frame->opacity(), 255);
      EXPECT_FALSE(hw->m.pointer_hand->isVisible()) << "no hint for the frames";
    }
  }
}

// Frames 5 to 7 share the homes of 1 to 3 and stay at scale 0 until the first four are in.
TEST_F(Tree, TheLastThreeComeAfterTheFirstFourThenDoneAndARoundAgain) {
  PW_REQUIRE_ASSETS();
  openTree();
  placeTree();
  for (int k = 4; k < View::kFrames; ++k) EXPECT_EQ(hw->frames[k]->scale(), 0) << k;
  placeFrame(0);
  placeFrame(1);
  placeFrame(2);
  EXPECT_EQ(playsOf([&] { placeFrame(3); }).back(), "pop_up_open.mp3");
  EXPECT_EQ(hw->frames[0]->opacity(), View::kGroupDone);
  mark();
  for (int k = 4; k < View::kFrames; ++k) {
    const double ready = 0.3 * (k - 3) + 0.6;
    expectInFrame(
        ready, [&] { return hw->frames[k]->scale() == 1; }, "frame " + std::to_string(k));
  }
  EXPECT_EQ(hw->tree_done_button->scale(), 0);
  for (int k = 4; k < View::kFrames; ++k) placeFrame(k);
  EXPECT_EQ(hw->tree_state, View::kAllPlaced);
  step(0.5);
  EXPECT_FLOAT_EQ(hw->tree_done_button->scale(), 0.6f);
  EXPECT_FLOAT_EQ(hw->m.next_button->scale(), 0.6f);
  EXPECT_EQ(at(hw->m.next_button), kNextOnTree);

  tapAt(kTreeDone);
  EXPECT_EQ(hw->book_state, View::kBookOpen);
  EXPECT_EQ(hw->tree_state, View::kTreeClosing);
  step(1.1);
  EXPECT_EQ(hw->tree_state, View::kTreeFree);
  EXPECT_EQ(hw->coloring_state, View::kColoringFree);
  for (int k = 0; k < View::kFrames; ++k) {
    EXPECT_TRUE(hw->frames[k]->isVisible()) << k;
    EXPECT_EQ(hw->frames[k]->scale(), 0) << k;
    EXPECT_EQ(hw->slots[k]->opacity(), View::kSlotFaint) << k;
  }
  // The whole tree once more.
  tapAt(kTreeChoice);
  step(1.1);
  placeTree();
  placeAllFrames();
}

// A released frame waits at its own marker while it fades home (not the drag marker: no finger
// may take it then); it follows no other finger and cannot land on the way.
TEST_F(Tree, AFrameOnItsWayHomeFollowsNoFinger) {
  PW_REQUIRE_ASSETS();
  openTree();
  placeTree();
  press(View::kFrameTable[1].home);
  drag({700, 200});
  release({700, 200});
  ASSERT_EQ(hw->frames[1]->opacity(), View::kOnItsWay);
  step(0.1);
  press(View::kFrameTable[2].home);
  drag(View::kFrameTable[1].slot);  // over the outline the returning frame belongs to
  EXPECT_EQ(hw->frames[1]->opacity(), View::kOnItsWay) << "not landed";
  EXPECT_EQ(at(hw->frames[2]), View::kFrameTable[1].slot);
  step(0.2);
  EXPECT_EQ(at(hw->frames[1]), View::kFrameTable[1].home);
  EXPECT_EQ(hw->frames[1]->opacity(), 255);
  release(View::kFrameTable[1].slot);
  step(0.3);
  EXPECT_EQ(at(hw->frames[2]), View::kFrameTable[2].home);
}

// Back and done in each state of the close-ups: what the touch plays, and the states 1.2 s later
// (the open book, or the close-up as it was when the button does not apply). Each acting button
// acts once: a second touch during the close plays nothing more.
struct CloseCase {
  const char* name;
  std::function<void(HomeworkTest&)> setUp;
  pw::Vec2 button;
  bool acts;
  int book, coloring, tree;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.name;
}

class BackAndDone : public HomeworkTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(BackAndDone, ActsOnceInTheStatesItBelongsTo) {
  PW_REQUIRE_ASSETS();
  const CloseCase& c = GetParam();
  c.setUp(*this);
  const int closes = countEvents("effect", "play", "pop_up_close.mp3");
  tapAt(c.button);
  step(0.3);
  tapAt(c.button);
  EXPECT_EQ(countEvents("effect", "play", "pop_up_close.mp3") - closes, c.acts ? 1 : 0);
  step(1.2);
  EXPECT_EQ(hw->book_state, c.book);
  EXPECT_EQ(hw->coloring_state, c.coloring);
  EXPECT_EQ(hw->tree_state, c.tree);
  if (c.acts) {
    // Nothing of the close-up is left on the open book.
    const pw::Node* pieces[] = {hw->white_part, hw->tree, hw->m.next_button, hw->frames[3],
                                hw->slots[0]};
    for (const pw::Node* n : pieces) EXPECT_EQ(n->scale(), 0);
    EXPECT_EQ(hw->draw_node->dotCount(), 0u);
    EXPECT_TRUE(hw->m.popup_dimmer->isVisible());
  }
}

using H = HomeworkTest;
void coloringPage(H& t) {
  t.openColoring();
}
void paintedPage(H& t) {
  t.openColoring();
  t.pick(1);
  t.step(0.6);
  t.stroke({300, 300}, {400, 300});
}
void treePage(H& t) {
  t.openTree();
}
void treeJustPlaced(H& t) {
  t.openTree();
  t.press(H::kSmallTree);
  t.drag(H::kOnThePage);
  t.release(H::kOnThePage);
}
void treeSettled(H& t) {
  t.openTree();
  t.placeTree();
}
void allSeven(H& t) {
  t.openTree();
  t.placeTree();
  t.placeAllFrames();
  t.step(0.6);
}
constexpr int kOpenBook = H::View::kBookOpen, kOpen = H::View::kActivityOpen;
// clang-format off
const CloseCase kCloseCases[] = {
    // name                            set up          button            acts   book       colouring                   tree
    {"ColouringBackBeforeAColour",     coloringPage,   H::kColoringBack, true,  kOpenBook, 0,                          0},
    {"ColouringBackAfterPainting",     paintedPage,    H::kColoringBack, true,  kOpenBook, 0,                          0},
    {"ColouringDoneBeforeAColour",     coloringPage,   H::kColoringDone, false, kOpen,     H::View::kColoringOpen,     H::View::kTreeColoringOpen},
    {"ColouringDoneAfterAColour",      paintedPage,    H::kColoringDone, true,  kOpenBook, 0,                          0},
    {"TreeBackWithTheSmallTreeWaiting", treePage,      H::kTreeBack,     true,  kOpenBook, 0,                          0},
    {"TreeBackWhileTheFramesPopIn",    treeJustPlaced, H::kTreeBack,     true,  kOpenBook, 0,                          0},
    {"TreeDoneBeforeAllAreIn",         treeSettled,    H::kTreeDone,     false, kOpen,     H::View::kColoringTreeOpen, H::View::kFramesToPlace},
    {"TreeDoneWithAllSeven",           allSeven,       H::kTreeDone,     true,  kOpenBook, 0,                          0},
    {"TreeBackWithAllSeven",           allSeven,       H::kTreeBack,     true,  kOpenBook, 0,                          0},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(CloseUps, BackAndDone, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace level5test
