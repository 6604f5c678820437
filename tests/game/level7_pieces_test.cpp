// The piece protocol on the fixed clock: a piece let go off its place eases home and cannot be
// taken until it is there; pieces and tools that are not yet in play are not taken; a finger
// already down takes nothing that fades in; the welds count only moves over their joint.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/progress_bar.h"
#include "tests/game/level7_fixture.h"

namespace level7test {
namespace {

class Pieces : public PlaygroundTest {
 protected:
  int drops() const { return countEvents("effect", "play", "Button_Drop_Sound.mp3"); }
  void toSlide() {
    placeSwingParts();
    weldJoints();
  }
  void toTent() {
    toSlide();
    placeSlideParts();
    nailDown();
  }
};

// Let go off its place: "return_tool.mp3", marked returning at once, untouchable while it eases
// home for 0.5 s, then ready where it waited, with its size unchanged; the hand runs the piece's
// hint again from its start.
struct ReturnCase {
  const char* name;
  std::function<void()> before;
  Piece piece;
  pw::Vec2 drop;  // one move there: not over the outline, or holding too few test points
  pw::Vec2 handFrom;
};

TEST_F(Pieces, OffTargetPiecesEaseHomeAndWaitUntilThere) {
  PW_REQUIRE_ASSETS();
  const ReturnCase cases[] = {
      {"swing piece 1", nullptr, swingPart(1), {170, 620}, {112, 386}},
      {"swing seat",
       [this] {
         for (int k = 1; k <= 7; ++k) place(swingPart(k));
       },
       swingPart(8),
       {300, 500},
       {91, 192}},
      // Slide pieces 1 to 3 need both test points inside: holding one of them is not enough.
      {"slide piece 1, one point", [this] { toSlide(); }, slidePart(1), {730, 600}, {259, 381}},
      {"slide piece 3, one point",
       [this] {
         toSlide();
         place(slidePart(1));
         place(slidePart(2));
       },
       slidePart(3),
       {590, 577},
       {148, 391 - 60}},
      {"slide piece 12",
       [this] {
         toSlide();
         for (int k = 1; k <= 11; ++k) place(slidePart(k));
       },
       slidePart(12),
       {250, 600},
       {149, 432}},
      {"tent piece 1, at half size", [this] { toTent(); }, tentPart(1), {300, 600}, {96, 402 - 50}},
  };
  for (const ReturnCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    if (c.before) c.before();
    ASSERT_FALSE(HasFatalFailure());
    pw::Node* p = piece(c.piece);
    waitFor(c.piece);
    ASSERT_FALSE(HasFatalFailure());
    const pw::Vec2 home = at(p);
    const float scale = p->scale();
    down(home.x, home.y);
    stepFrames(1);
    move(c.drop.x, c.drop.y);
    stepFrames(1);
    const int returns = countEvents("effect", "play", "return_tool.mp3");
    up(c.drop.x, c.drop.y);
    EXPECT_EQ(countEvents("effect", "play", "return_tool.mp3"), returns + 1);
    EXPECT_EQ(p->opacity(), play_area_view::kReturning);
    EXPECT_EQ(at(view->m.pointer_hand), c.handFrom);
    EXPECT_TRUE(view->m.pointer_hand->isVisible());

    mark();
    stepTo(0.5 - kOneFrame);
    const int before = drops();
    tap(at(p).x, at(p).y);  // it is nearly home: not yet
    EXPECT_EQ(drops(), before);
    EXPECT_NE(p->opacity(), kit::kDragged);
    stepTo(0.5 + kOneFrame);
    EXPECT_EQ(p->opacity(), kit::kReady);
    EXPECT_NEAR(at(p).x, home.x, 1e-3);
    EXPECT_NEAR(at(p).y, home.y, 1e-3);
    EXPECT_FLOAT_EQ(p->scale(), scale);
  }
}

// What is not yet in play is not taken, whatever the order of the child's touches.
struct EarlyCase {
  const char* name;
  std::function<void()> before;  // leaves the scene just before the thing is ready
  std::function<pw::Vec2()> where;
  std::function<bool()> untouched;
};

TEST_F(Pieces, NothingIsTakenBeforeItsTurn) {
  PW_REQUIRE_ASSETS();
  const EarlyCase cases[] = {
      {"the torch on its way in",
       [this] {
         placeSwingParts();
         step(0.9);
       },
       [this] { return at(view->welder); },
       [this] { return countEvents("effect", "play", "cleaneron.mp3") == 0; }},
      {"nail 2 on screen before the second stroke has ended",
       [this] {
         toSlide();
         placeSlideParts();
         place(Piece::kNail1);
         stroke(0);
         stroke(2);
         step(0.9);  // nail 2 has been at (813, 54) since 0.8 s; it counts from 1.1 s
       },
       [] {
         return pw::Vec2{813, 54};
       },
       [this] { return view->nail_2->opacity() == kit::kReady && view->hammer_count == 3; }},
      {"the hammer while a stroke runs",
       [this] {
         toSlide();
         placeSlideParts();
         place(Piece::kNail1);
         stroke(0);
         step(0.3);
       },
       [this] { return at(view->hammer); }, [this] { return view->hammer_count == 1; }},
      {"the tree while it fades in",
       [this] {
         toTent();
         placeTentParts();
         place(Piece::kPillow);
         step(6.9);
       },
       [] {
         return pw::Vec2{351, 150};
       },
       [this] { return view->tree_skeleton->opacity() < kit::kDragged; }},
  };
  for (const EarlyCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    c.before();
    ASSERT_FALSE(HasFatalFailure());
    const int before = drops(), clicks = countEvents("effect", "play", "click_2.mp3");
    const pw::Vec2 p = c.where();
    tap(p.x, p.y);
    EXPECT_EQ(drops(), before);
    EXPECT_EQ(countEvents("effect", "play", "click_2.mp3"), clicks);
    EXPECT_TRUE(c.untouched());
  }
}

// A child follows the hand with a finger: down where its fingertip shows the waiting nail, then
// along to where the fingertip points once the nail is held, and up. Each nail is taken and
// lands in its hole that way.
TEST_F(Pieces, ANailFollowedByTheFingertipLandsInItsHole) {
  PW_REQUIRE_ASSETS();
  const struct {
    Piece nail;
    std::function<void()> before;
  } cases[] = {
      {Piece::kNail1, [this] { placeSlideParts(); }},
      {Piece::kNail2,
       [this] {
         placeSlideParts();
         place(Piece::kNail1);
         stroke(0);
         stroke(2);
         ASSERT_TRUE(until([&] { return view->hammer_count == 4; }));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "nail " << c.nail);
    fresh();
    toSlide();
    c.before();
    ASSERT_FALSE(HasFatalFailure());
    waitFor(c.nail);
    pw::Sprite* hand = view->m.pointer_hand;
    const pw::Vec2 start = row(c.nail).hint.from.at;
    ASSERT_TRUE(until([&] { return hand->isVisible() && at(hand) == start; }, 3));
    const pw::Vec2 onNail = fingertip(hand);
    const int drops = countEvents("effect", "play", "Button_Drop_Sound.mp3");
    down(onNail.x, onNail.y);
    ASSERT_EQ(countEvents("effect", "play", "Button_Drop_Sound.mp3"), drops + 1)
        << "the finger at (" << onNail.x << ", " << onNail.y << ") missed the nail";
    const pw::Vec2 onHole = fingertip(hand);
    const int placed = countEvents("effect", "play", "coloring_selected.mp3");
    for (int i = 1; i <= 10; ++i) {
      stepFrames(1);
      const float t = static_cast<float>(i) / 10;
      move(onNail.x + (onHole.x - onNail.x) * t, onNail.y + (onHole.y - onNail.y) * t);
    }
    up(onHole.x, onHole.y);
    EXPECT_EQ(countEvents("effect", "play", "coloring_selected.mp3"), placed + 1)
        << "let go at (" << onHole.x << ", " << onHole.y << "), off the hole";
  }
}

// A piece fading in to ready passes the opacity that means "being dragged". A finger that was
// already down when it arrived does not take it: it never shows that value and stays put.
TEST_F(Pieces, AFingerAlreadyDownTakesNothingThatFadesIn) {
  PW_REQUIRE_ASSETS();
  // The seat's finger stays down and wanders over the torch's way in and its waiting place.
  for (int k = 1; k <= 7; ++k) place(swingPart(k));
  dragPiece(swingPart(8), row(swingPart(8)).target, false);
  bool sawDragged = false;
  for (int i = 0; i < 90; ++i) {
    stepFrames(1);
    move(595 + static_cast<float>(i % 3), 525);
    sawDragged |= view->welder->opacity() == kit::kDragged;
  }
  up(595, 525);
  EXPECT_FALSE(sawDragged);
  EXPECT_EQ(view->welder->opacity(), kit::kReady);
  EXPECT_EQ(countEvents("effect", "play", "cleaneron.mp3"), 0);

  // A part let go off its place, and a second finger moving while it goes home.
  fresh();
  pw::Node* part = piece(swingPart(1));
  drag({170, 340}, {170, 620}, 1);
  sawDragged = false;
  down(600, 200, 2);
  for (int i = 0; i < 40; ++i) {
    stepFrames(1);
    move(600 + static_cast<float>(i), 200, 2);
    sawDragged |= part->opacity() == kit::kDragged;
  }
  up(640, 200, 2);
  EXPECT_FALSE(sawDragged);
  EXPECT_EQ(at(part), (pw::Vec2{170, 340}));
}

// Taken while it still comes in, a part stops coming: placed, it stays on its place.
TEST_F(Pieces, APartTakenOnItsWayInStaysWhereItIsPlaced) {
  PW_REQUIRE_ASSETS();
  place(swingPart(1));
  stepFrames(6);
  pw::Node* part = piece(swingPart(2));
  ASSERT_GT(part->numberOfRunningActions(), 0u);
  drag(at(part), row(swingPart(2)).target);
  EXPECT_EQ(part->opacity(), play_area_view::kPlaced);
  step(1);
  EXPECT_EQ(at(part), row(swingPart(2)).target);
  EXPECT_EQ(part->localZOrder(), 2);
}

// A joint takes 74 counted moves of the tip over it; moves away count nothing and leave the hiss
// as it was. Let go during the second weld, the torch goes back to its second place.
TEST_F(Pieces, WeldsCountOnlyMovesOverTheirJoint) {
  PW_REQUIRE_ASSETS();
  placeSwingParts();
  ASSERT_TRUE(until([&] { return view->welder->opacity() == kit::kReady; }));
  weld(kFirstJointFinger, kMovesPerJoint - 1);
  EXPECT_EQ(view->welding_spot_1->opacity(), 3 * (kMovesPerJoint - 1));
  EXPECT_EQ(countEvents("effect", "stop", ""), 0);
  for (int i = 0; i < 20; ++i) {
    move(300 + static_cast<float>(i), 300);  // the tip is far from the joint
    stepFrames(1);
  }
  EXPECT_EQ(view->welding_spot_1->opacity(), 3 * (kMovesPerJoint - 1));
  EXPECT_EQ(countEvents("effect", "stop", ""), 0);
  EXPECT_EQ(countEvents("effect", "pause", ""), 1);
  move(kFirstJointFinger.x, kFirstJointFinger.y);
  EXPECT_EQ(countEvents("effect", "stop", ""), 1);
  EXPECT_EQ(view->welding_spot_1->opacity(), kit::kReady);
  EXPECT_EQ(view->welder->opacity(), play_area_view::kPlaced);
  EXPECT_TRUE(view->welder->isFlippedX());
  EXPECT_EQ(at(view->welder), (pw::Vec2{612, 422}));
  EXPECT_NEAR(view->m.progress_bar->percentage(), 0.68 * kMovesPerJoint, 1e-3);
  up(kFirstJointFinger.x, kFirstJointFinger.y);
  EXPECT_EQ(at(view->welder), (pw::Vec2{612, 422}));  // done: letting go changes nothing

  step(0.6);
  weld(kSecondJointFinger, 10);
  up(kSecondJointFinger.x, kSecondJointFinger.y);
  EXPECT_EQ(view->welding_spot_1->opacity(), kit::kReady);
  EXPECT_EQ(countEvents("effect", "play", "return_tool.mp3"), 1);
  EXPECT_EQ(at(view->m.pointer_hand), (pw::Vec2{520, 448}));
  step(0.6);
  EXPECT_EQ(at(view->welder), (pw::Vec2{612, 422}));
  EXPECT_EQ(view->welder->opacity(), play_area_view::kPlaced);
  // The joint keeps what it had; the second weld completes with the bar at exactly 100.
  weld(kSecondJointFinger, kMovesPerJoint - 10);
  EXPECT_EQ(view->welding_spot_2->opacity(), kit::kReady);
  EXPECT_FLOAT_EQ(view->m.progress_bar->percentage(), 100);
  EXPECT_EQ(view->welding_spot_1->opacity(), play_area_view::kPlaced);
}

}  // namespace
}  // namespace level7test
