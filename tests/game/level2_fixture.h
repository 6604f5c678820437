// What the level 2 tests share: the room cleaning scene made on the fixed clock, every value its
// `step` took, touches at design points, and the tasks played by touches in their order, so a test
// can start at any step.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "levels/room_cleaning/room_cleaning_view.h"
#include "tests/game/level1_fixture.h"

namespace level2test {

using Step = room_cleaning_view::CleanStep;

class RoomCleaningTest : public level1test::Level1Test {
 protected:
  room_cleaning_view* room = nullptr;
  std::vector<int> steps;  // every value `step` took, in order
  pw::Vec2 pressed;        // where the last touch went down

  void SetUp() override {
    Level1Test::SetUp();
    if (!haveAssets()) return;
    room = start<room_cleaning_view>("room_cleaning_view");
    ASSERT_TRUE(room);
    note();
  }

  void note() {
    if (steps.empty() || steps.back() != room->step) steps.push_back(room->step);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      stepFrames(1);
      note();
    }
  }
  void wait(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
  bool reach(int step, double seconds = 30) {
    return until(
        [&] {
          note();
          return room->step == step;
        },
        seconds);
  }
  static pw::Vec2 at(const pw::Node* n) { return n->position(); }
  void press(pw::Vec2 p) {
    down(p.x, p.y);
    pressed = p;
    note();
  }
  void drag(pw::Vec2 p) {
    move(p.x, p.y);
    note();
  }
  void release(pw::Vec2 p) {
    up(p.x, p.y);
    note();
  }
  void tapAt(pw::Vec2 p) {
    press(p);
    frames(1);
    release(p);
  }
  // Moves that stay on one spot, a unit either side of it: each is a counted move.
  void rub(pw::Vec2 p, int moves) {
    for (int i = 0; i < moves; ++i) drag({p.x + (i % 2 ? 1.0f : -1.0f), p.y});
  }
  // Rubs on p until the step is no longer `step` (at most `moves` moves).
  void rubWhile(int step, pw::Vec2 p, int moves) {
    for (int i = 0; i < moves && room->step == step; ++i) rub(p, 1);
  }

  // The effect files played while `call` runs (it must not run a frame); the praise voice reads
  // "praise" and a looping sound has " loop" after its name.
  std::vector<std::string> playedBy(const std::function<void()>& call) {
    static const std::set<std::string> praise = {"wonderful.mp3", "fantastic.mp3", "beautyful.mp3",
                                                 "awesome.mp3",   "amezing.mp3",   "perfect.mp3",
                                                 "welldone.mp3"};
    const size_t from = log().events.size();
    call();
    std::vector<std::string> out;
    for (size_t i = from; i < log().events.size(); ++i) {
      const pwtest::Event& e = log().events[i];
      if (e.kind != "effect" || e.op != "play") continue;
      out.push_back(praise.count(e.name) ? "praise" : e.name + (e.loop == true ? " loop" : ""));
    }
    return out;
  }

  // Where the lamp close-up's new top is dropped: on the pole, where it is fitted.
  static constexpr pw::Vec2 kLampTopDrop{512, 512};

  // Plays every task in order from where the scene is until `step` is `target`.
  void playTo(int target) {
    struct Task {
      int opens;
      std::function<void()> play;
    };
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
               {{614, 151}, {551, 594}}, {{516, 169}, {411, 351}}, {{403, 160}, {388, 478}}};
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
    for (const Task& task : tasks) {
      if (room->step != Step::kOpening && task.opens < room->step) continue;  // done
      ASSERT_TRUE(reach(task.opens)) << "step " << task.opens << " never came";
      if (task.opens == target) return;
      task.play();
      if (room->step == target) return;
    }
    ASSERT_TRUE(reach(target));
  }
};

}  // namespace level2test
