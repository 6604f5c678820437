// What the doctor tests share: the scene started on the fixed clock, every value `step` took, and
// the tasks played by touches in order up to a step, each touch at the piece's own place.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "levels/doctor/doctor_view.h"
#include "tests/game/level_fixture.h"

namespace level3test {

using Step = doctor_view::DoctorStep;

// Design points the drops aim at: the finger on the glass's handle with its lens on the rash,
// and the middle of each other pair of test points.
inline constexpr pw::Vec2 kRashDrop{495, 305}, kMouth{512, 411}, kStrawDrop{352, 325},
    kOrangeDrop{211, 323};

class DoctorTest : public leveltest::StepTest<doctor_view> {
 protected:
  DoctorTest() : StepTest("doctor_view") {}
  doctor_view*& doctor = scene;  // the scene under test

  // The doctor's praise voice picks among these six.
  static const std::set<std::string>& praiseClips() {
    static const std::set<std::string> clips = {"wonderful.mp3", "fantastic.mp3", "awesome.mp3",
                                                "amezing.mp3",   "perfect.mp3",   "welldone.mp3"};
    return clips;
  }

  static pw::Vec2 centre(const pw::Node* n) {
    const pw::Rect b = n->boundingBox();
    return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
  }
  // A piece picked up at its place and let go at `to` after one move there.
  void dragTo(const pw::Node* piece, pw::Vec2 to) {
    press(at(piece));
    drag(to);
    release(to);
  }
  bool readyAfterFade(const pw::Node* piece) {
    return until([&] { return piece->opacity() == kit::kReady; }, 5);
  }
  // The puff picked up where it waits and let go on a spot (0 to 3).
  void dab(int spot) {
    press(at(doctor->powder_puff));
    drag(at(doctor->skin_spots[spot]));
    release(at(doctor->skin_spots[spot]));
  }

  int spotsLeft() const {
    int left = 0;
    for (const pw::Sprite* spot : doctor->skin_spots) left += spot->opacity() == kit::kReady;
    return left;
  }

  // Plays every task in order from where the scene is until `step` is `target`.
  void playTo(int target) {
    doctor_view* d = doctor;
    const Task tasks[] = {
        {Step::kTouchBoy, [&] { tapAt(centre(d->itching_boy_skeleton)); }},
        {Step::kTouchDrawerTwo, [&] { tapAt(at(d->drawer_2_back)); }},
        {Step::kTouchMagnifier, [&] { dragTo(d->drawer_magnifier, kRashDrop); }},
        {Step::kTouchGerms,
         [&] {
           for (const pw::Sprite* germ : d->germs) tapAt(at(germ));
         }},
        {Step::kTouchDrawerOne, [&] { tapAt(at(d->drawer_1_back)); }},
        {Step::kTouchPowder, [&] { dragTo(d->drawer_powder, at(d->body_rash)); }},
        {Step::kTouchPuff,
         [&] {
           for (int spot : {2, 1, 0, 3}) {
             if (d->skin_spots[spot]->opacity() != kit::kReady) continue;
             ASSERT_TRUE(reach(Step::kTouchPuff)) << "spot " << spot + 1;
             dab(spot);
           }
         }},
        {Step::kTouchDrawerOneAgain, [&] { tapAt(at(d->drawer_1_back)); }},
        {Step::kTouchSyrup, [&] { tapAt(at(d->drawer_syrup)); }},
        {Step::kTouchBottle,
         [&] {
           ASSERT_TRUE(readyAfterFade(d->syrup_bottle));
           dragTo(d->syrup_bottle, at(d->spoon));
         }},
        {Step::kTouchSpoon, [&] { dragTo(d->spoon, kMouth); }},
        {Step::kTouchJuiceBubble, [&] { tapAt(at(d->bubble_juice)); }},
        {Step::kTouchJug, [&] { dragTo(d->juice_jug, at(d->popup_glass)); }},
        {Step::kTouchStraw,
         [&] {
           ASSERT_TRUE(readyAfterFade(d->popup_straw));
           dragTo(d->popup_straw, kStrawDrop);
         }},
        {Step::kTouchOrange,
         [&] {
           ASSERT_TRUE(readyAfterFade(d->popup_orange));
           dragTo(d->popup_orange, kOrangeDrop);
         }},
    };
    playTasks(tasks, Step::kStory, target,
              [&](const Task& task) {  // the close-up closes
                return task.opens == Step::kTouchPuff && spotsLeft() == 0;
              });
  }
};

}  // namespace level3test
