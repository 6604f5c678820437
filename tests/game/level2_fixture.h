// What the level 2 tests share: the room cleaning scene made on the fixed clock, every value its
// `step` took, touches at design points, and the tasks played by touches in their order, so a test
// can start at any step.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "levels/room_cleaning/room_cleaning_view.h"
#include "tests/game/level_fixture.h"

namespace level2test {

using Step = room_cleaning_view::CleanStep;

class RoomCleaningTest : public leveltest::StepTest<room_cleaning_view> {
 protected:
  RoomCleaningTest() : StepTest("room_cleaning_view") {}
  room_cleaning_view*& room = scene;  // the scene under test

  // Rubs on p until the step is no longer `step` (at most `moves` moves).
  void rubWhile(int step, pw::Vec2 p, int moves) {
    for (int i = 0; i < moves && room->step == step; ++i) rub(p, 1);
  }

  // Where the lamp close-up's new top is dropped: on the pole, where it is fitted.
  static constexpr pw::Vec2 kLampTopDrop{512, 512};

  // Plays every task in order from where the scene is until `step` is `target`.
  void playTo(int target) {
    const Task tasks[] = {
        {Step::kTouchMop,
         [&] {
           press(at(room->mop));
           rub({210, 190}, 84);
           rubWhile(Step::kMopping, {340, 180}, 100);
           release(pressed);
         }},
        {Step::kTouchBookshelf,
         [&] {
           tapAt(at(room->bookshelf));
           wait(1.1);
         }},
        {Step::kBooks,
         [&] {
           const pw::Vec2 books[][2] = {
               {{620, 125}, {551, 594}}, {{516, 125}, {411, 351}}, {{400, 125}, {388, 478}}};
           for (const auto& b : books) {
             press(b[0]);
             drag(b[1]);
             release(b[1]);
           }
         }},
        {Step::kTouchShoeRack, [&] { tapAt(at(room->shoe_rack)); }},
        {Step::kTouchDirtyShoes, [&] { tapAt(at(room->dirty_shoes)); }},
        {Step::kTouchTowel,
         [&] {
           press(at(room->polish_towel));
           rub({388, 311}, 250);
           rubWhile(Step::kWiping, {561, 469}, 300);
           release(pressed);
         }},
        {Step::kTouchBrush,
         [&] {
           press(at(room->polish_brush));
           rubWhile(Step::kBrushing, {495, 414}, 300);
           release(pressed);
         }},
        {Step::kTouchBrokenLamp,
         [&] {
           tapAt(at(room->broken_lamp));
           wait(1.1);
           tapAt({484, 546});
           wait(1.1);
           tapAt({520, 442});
           wait(1.1);
           press({758, 224});
           drag(kLampTopDrop);
           release(kLampTopDrop);
         }},
        {Step::kTouchPillowOne,
         [&] {
           press(at(room->pillow_1));
           drag({571, 392});
           release({571, 392});
         }},
        {Step::kTouchVase, [&] { tapAt(at(room->vase_knocked)); }},
        {Step::kTouchPillowTwo,
         [&] {
           press(at(room->pillow_2));
           drag({698, 386});
           release({698, 386});
         }},
    };
    playTasks(tasks, Step::kOpening, target);
  }
};

}  // namespace level2test
