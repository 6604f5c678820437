// What the playground tests share: the scene made on the fixed clock, drags in design points,
// and the three builds played by touches, each waiting for its pieces to be ready rather than for
// fixed times, so a test can start from any step: the swing parts, the welds, the slide parts,
// the nails and strokes, the tent parts, the pillow and the tree, the first ride popup.
#pragma once

#include <functional>
#include <string>

#include "engine/core/director.h"
#include "levels/playground/play_area_view.h"
#include "tests/game/level_fixture.h"

namespace level7test {

using Piece = play_area_view::PieceId;

class PlaygroundTest : public leveltest::SceneTest<play_area_view> {
 protected:
  PlaygroundTest() : SceneTest("play_area_view") {}
  play_area_view*& view = scene;  // the scene under test

  // A new playground in place of the running one (it takes over at the end of a frame).
  void fresh() {
    ASSERT_TRUE(run("play_area_view"));
    stepFrames(1);
    view = pwtest::runningLayer<play_area_view>();
    ASSERT_TRUE(view);
    mark();
  }

  pw::Node* piece(Piece id) const { return view->pieceNode(id); }
  static const play_area_view::PieceRow& row(Piece id) { return play_area_view::pieceRows()[id]; }
  static Piece slidePart(int k) { return Piece(play_area_view::kSlidePart1 + k - 1); }
  static Piece tentPart(int k) { return Piece(play_area_view::kTentPart1 + k - 1); }
  static Piece swingPart(int k) { return Piece(play_area_view::kSwingPart1 + k - 1); }

  // Down at `from`, `moves` moves one frame apart along the line to `to`; up there unless
  // `lift` is false.
  void drag(pw::Vec2 from, pw::Vec2 to, int moves = 10, bool lift = true) {
    slide(from, to, moves, lift, 1, /*framesApart=*/1);
  }
  // Where the piece waits for its turn.
  static pw::Vec2 waiting(Piece id) {
    const auto& w = row(id).waiting;
    return {w.at.x, w.at.y - w.lowered};
  }
  // Waits until the piece is ready, still and at its waiting place.
  void waitFor(Piece id) {
    pw::Node* p = piece(id);
    ASSERT_TRUE(until([&] {
      return p->opacity() == kit::kReady && p->numberOfRunningActions() == 0 &&
             at(p) == waiting(id);
    })) << "piece "
        << id << " never came";
  }
  // Waits for the piece, then drags it from where it waits to `to`.
  void dragPiece(Piece id, pw::Vec2 to, bool lift = true) {
    waitFor(id);
    drag(waiting(id), to, 10, lift);
  }
  // Onto its place: its target, or for the tree the point that holds it in the tent.
  void place(Piece id) {
    const int before = countEvents("effect", "play", "coloring_selected.mp3");
    dragPiece(id, id == Piece::kTree ? pw::Vec2{514, 150} : row(id).target);
    ASSERT_EQ(countEvents("effect", "play", "coloring_selected.mp3"), before + 1)
        << "piece " << id << " was not placed";
  }

  // Rubs a joint with the torch's tip: down on the torch, over to `finger`, then `moves` moves
  // that alternate by one point so that every one of them counts.
  void weld(pw::Vec2 finger, int moves) {
    down(at(view->welder).x, at(view->welder).y);
    stepFrames(1);
    for (int i = 0; i < moves; ++i) {
      move(finger.x + static_cast<float>(i % 2), finger.y);
      stepFrames(1);
    }
  }
  static constexpr pw::Vec2 kFirstJointFinger{560, 516}, kSecondJointFinger{672, 516};
  static constexpr int kMovesPerJoint = 74;

  void placeSwingParts() {
    for (int k = 1; k <= play_area_view::kSwingParts; ++k) place(swingPart(k));
  }
  void weldJoints() {
    ASSERT_TRUE(until([&] { return view->welder->opacity() == kit::kReady; }));
    weld(kFirstJointFinger, kMovesPerJoint);
    up(kFirstJointFinger.x, kFirstJointFinger.y);
    ASSERT_TRUE(until([&] { return view->welding_spot_1->opacity() == kit::kReady; }));
    weld(kSecondJointFinger, kMovesPerJoint);
    up(kSecondJointFinger.x, kSecondJointFinger.y);
  }
  void placeSlideParts() {
    for (int k = 1; k <= play_area_view::kSlideParts; ++k) place(slidePart(k));
  }
  // Taps the hammer where it is once `hammer_count` is at `count`.
  void stroke(int count) {
    ASSERT_TRUE(until([&] {
      return view->hammer_count == count && view->hammer->numberOfRunningActions() == 0;
    })) << "count "
        << count;
    stepFrames(1);
    tap(at(view->hammer).x, at(view->hammer).y);
  }
  void nailDown() {
    place(Piece::kNail1);
    stroke(0);
    stroke(2);
    ASSERT_TRUE(until([&] { return view->hammer_count == 4; }));
    place(Piece::kNail2);
    stroke(5);
    stroke(7);
  }
  void placeTentParts() {
    for (int k = 1; k <= play_area_view::kTentParts; ++k) place(tentPart(k));
  }
  void buildAll() {
    placeSwingParts();
    weldJoints();
    placeSlideParts();
    nailDown();
    placeTentParts();
    place(Piece::kPillow);
    place(Piece::kTree);
  }

  // The ride picture a popup has asked for, once it is touchable (null if none within `seconds`).
  pw::Sprite* waitForRide(double seconds = 20) {
    pw::Sprite* ride = nullptr;
    until(
        [&] {
          for (pw::Sprite* b : {view->swing_backdrop, view->slide_backdrop})
            if (b->opacity() == kit::kReady) ride = b;
          return ride != nullptr;
        },
        seconds);
    return ride;
  }
  void touch(const pw::Node* n) { tap(at(n).x, at(n).y); }

  // Every node below the running scene.
  static size_t nodeCount(const pw::Node* n) {
    size_t count = 1;
    for (const pw::Node* c : n->children()) count += nodeCount(c);
    return count;
  }
  static size_t sceneNodes() { return nodeCount(pw::Director::instance().runningScene()); }
  static size_t runningActions() { return pw::Director::instance().actionManager().totalActions(); }
  static size_t timers() { return pw::Director::instance().scheduler().count(); }
};

}  // namespace level7test
