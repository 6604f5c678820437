// The muddy room story, level 1's second scene: the boy walks in, the mother scolds him, then the
// player taps the bookshelf, the lamp and the two pillows in turn (`room_state` says which is
// awaited) and the boy knocks each about with the mother after him. After the fourth tap the
// closing plays by itself and the bath room follows. Entering the scene unlocks level 2.
#pragma once

#include <array>
#include <span>

#include "app/kit.h"
#include "engine/actions/action.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/text/label.h"

class room_view : public pw::Layer {
 public:
  // Values of `room_state`: the even ones wait for a tap, the others accept none.
  enum RoomState : int {
    kAwaitBookshelf = 0,
    kAwaitLamp = 2,
    kAwaitPillowOne = 4,
    kAwaitPillowTwo = 6,
    kRunning = 7,
    kClosing = 8,
    kOpening = 100,
  };
  static constexpr int kShoePrints = 7;

  static pw::Scene* createScene();
  static room_view* create();
  bool init() override;

  bool onTouchBegan(pw::Touch& touch);
  void onTouchMoved(pw::Touch& touch);
  void onTouchEnded(pw::Touch& touch);
  void onKeyReleased(pw::KeyCode key);

  // The story steps 1 to 16, called from action callbacks; other numbers do nothing.
  void run_action(int n);
  // 1: the whoosh and laugh of a run; 2: the crash of a knocked thing; others play nothing.
  void sound(int n);
  void walk_sound(float);
  void walk_sound_stop(float);
  void final_playbg(float);
  void type(float);
  void type_second(float);
  void Soundcall(float);
  void Soundcall_second(float);
  void bg_start(float);

  // win_size, scaleX, scaleY, touch_point, the HUD, pointer hand and story panel.
  kit::ActivityMembers m;
  int room_state = 0;
  float first_line_index = 0, second_line_index = 0;
  pw::Label* first_line = nullptr;
  pw::Label* second_line = nullptr;

  pw::Sprite* room_background = nullptr;
  pw::Sprite* shoe_rack = nullptr;
  pw::Sprite* shoes = nullptr;
  pw::Sprite* pillow_one = nullptr;
  pw::Sprite* pillow_two = nullptr;
  pw::Sprite* wall_frame = nullptr;
  pw::Sprite* lamp = nullptr;
  pw::Sprite* bookshelf = nullptr;
  pw::SkeletonNode* bookshelf_fall = nullptr;
  pw::Sprite* chair = nullptr;
  std::array<pw::Sprite*, kShoePrints> shoe_prints{};
  pw::SkeletonNode* room_boy = nullptr;
  pw::SkeletonNode* mother_sitting = nullptr;
  pw::Sprite* running_boy = nullptr;
  pw::Sprite* table = nullptr;
  pw::Sprite* flower_vase = nullptr;
  pw::Sprite* fallen_vase = nullptr;
  pw::Sprite* room_foreground = nullptr;
  pw::Sprite* running_mother = nullptr;
  pw::SkeletonNode* mother_talking = nullptr;

 private:
  // A touch on the thing `room_state` awaits starts the boy's run to it (and the mother's after
  // him); any other touch does nothing.
  void tapHandling();
  // One leg of a run, all at once: the run cycle and a move over 0.4 s to design point `to`, with
  // the whoosh and laugh of sound(1) as it starts when `whoosh`, and a scale-to `growTo` when it
  // is above 0.
  pw::ActionPtr runLeg(std::span<const char* const> frames, pw::Vec2 to, bool whoosh,
                       float growTo = 0);
};
