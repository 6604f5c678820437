// What the level 4 tests share: the bicycle scene on the fixed clock, and every task played by
// touches in order up to a chosen one. Each task waits until its tool is ready (its state or its
// opacity marker says so), so a test starts from the exact frame a task opens.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/progress_bar.h"
#include "levels/cycle/cycle_view.h"
#include "tests/game/level_fixture.h"

namespace level4test {

// The tasks of the level in play order; each opens when the one before it is done.
enum Task : int {
  kHosePipe,
  kFaucet,
  kNozzle,
  kTowel,
  kChain,
  kLinks,
  kSeat,
  kCreamLower,
  kCreamUpper,
  kOilRight,
  kOilLeft,
  kPump,
  kStrokeOne,
  kStrokeTwo,
  kPumpLeft,
  kStrokeThree,
  kStrokeFour,
  kDecoration,
  kFinished,
};

class CycleTest : public leveltest::SceneTest<cycle_view> {
 protected:
  CycleTest() : SceneTest("cycle_view") {}
  cycle_view*& cycle = scene;  // the scene under test
  int next_ = kHosePipe;       // the first task playTo has not played yet

  float progress() const { return cycle->m.progress_bar->percentage(); }
  // Down on `from`, then one move to each point, then up at the last.
  void dragAlong(pw::Vec2 from, std::initializer_list<pw::Vec2> points) {
    down(from.x, from.y);
    pw::Vec2 last = from;
    for (pw::Vec2 p : points) {
      move(p.x, p.y);
      last = p;
    }
    up(last.x, last.y);
  }
  // Nozzle or towel moves from side to side, `moves` of them, all over the bicycle.
  void sweep(int moves, float y) {
    for (int i = 0; i < moves; ++i) move(i % 2 ? 480.0f : 640.0f, y);
  }

  // True once the task's tool takes a touch.
  bool ready(int task) const {
    const cycle_view& c = *cycle;
    switch (task) {
      case kHosePipe:
        return c.hose_pipe->opacity() == kit::kReady;
      case kFaucet:
        return c.cycle_state == cycle_view::kWaitFaucet;
      case kNozzle:
        return c.cycle_state == cycle_view::kWaitNozzle;
      case kTowel:
        return c.cycle_state == cycle_view::kTowelReady && c.towel->opacity() == kit::kReady;
      case kChain:
        return c.cycle_state == cycle_view::kChainReady;
      case kLinks:
        return c.cycle_state == cycle_view::kChainOpen && c.chain_popup->scale() == 1;
      case kSeat:
        return c.cycle_state == cycle_view::kSeatReady && c.seat_crack->opacity() == kit::kReady;
      case kCreamLower:
        return c.cream_tube->opacity() == kit::kReady;
      case kCreamUpper:
        return c.cream_tube->opacity() == cycle_view::kSecondReady;
      case kOilRight:
        return c.oil_bottle->opacity() == kit::kReady && at(c.oil_bottle) == pw::Vec2(810, 228);
      case kOilLeft:
        return c.oil_bottle->opacity() == cycle_view::kSecondReady;
      case kPump:
        return c.pump->opacity() == kit::kReady && at(c.pump) == pw::Vec2(808, 214);
      case kStrokeOne:
        return c.pump_use->opacity() == kit::kReady;
      case kStrokeTwo:
        return c.pump_use->opacity() == kit::kDragged;
      case kPumpLeft:
        return c.pump->opacity() == cycle_view::kSecondReady;
      case kStrokeThree:
        return c.puncture_tyre_1->opacity() == kit::kDragged;
      case kStrokeFour:
        return c.puncture_tyre_1->opacity() == cycle_view::kSecondReady;
      case kDecoration:
        return at(c.trolly_button) == pw::Vec2(66, 208) && c.decoration_lock == 0;
      case kFinished:
        return next_level == 4;
      default:
        return false;
    }
  }

  // Does the task by touches; the scene must be ready for it.
  void play(int task) {
    cycle_view& c = *cycle;
    switch (task) {
      case kHosePipe:
        return tapAt(at(c.hose_pipe));
      case kFaucet:
        return tapAt(at(c.faucet));
      case kNozzle:
        down(569, 100);
        sweep(238, 100);
        return up(640, 100);
      case kTowel:
        down(923, 202);
        sweep(238, 300);
        return up(640, 300);
      case kChain:
        return tapAt({552, 316});
      case kLinks:
        dragAlong(at(c.chain_part_1), {{514, 448}});
        return dragAlong(at(c.chain_part_2), {{514, 448}});
      case kSeat:
        return tapAt(at(c.seat_crack));
      case kCreamLower:
        return dragAlong(at(c.cream_tube), {{419, 388}});
      case kCreamUpper:
        return dragAlong(at(c.cream_tube), {{600, 502}});
      case kOilRight:
        return dragAlong(at(c.oil_bottle), {{630, 212}});
      case kOilLeft:
        return dragAlong(at(c.oil_bottle), {{300, 233}});
      case kPump:
      case kPumpLeft:
        return tapAt(at(c.pump));
      case kStrokeOne:
      case kStrokeTwo:
      case kStrokeThree:
      case kStrokeFour:
        return tapAt(at(c.pump_use));
      case kDecoration:
        for (pw::Sprite* b : {c.pattern_button, c.color_button, c.trolly_button}) {
          ASSERT_TRUE(until([&] { return c.decoration_lock == 0; }, 2));
          tapAt(at(b));
        }
        return;
      default:
        return;
    }
  }

  // Plays every task not yet played up to the one before `task`, then waits until `task` is
  // ready. A test that does a task by its own touches says so with did(task).
  void playTo(int task) {
    for (int t = next_; t <= task; ++t) {
      ASSERT_TRUE(until([&] { return ready(t); }, 40)) << "task " << t << " never opened";
      next_ = t;
      if (t == task) return;
      play(t);
    }
  }
  void did(int task) { next_ = task + 1; }
};

}  // namespace level4test
