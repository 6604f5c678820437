// The bath room, level 1's last scene: undress, shampoo, shower, fill the tub, foam, ball, duck,
// towel and clothes. Touches act only in the `step` (BathStep) they are written for; timed
// sequences end in `boy_action`(n), which opens the next step. The finish sets `next_level` = 1
// and shows the next button, which leads to the loading screen.
#pragma once

#include <array>

#include "app/kit.h"
#include "engine/input/event_dispatcher.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/ui/progress_bar.h"

class bath_room_view : public pw::Layer {
 public:
  // What `step` waits for; touch handlers act only in the steps they are written for.
  enum BathStep : int {
    kUndress = 0,
    kClothesLeaving = 1,
    kTouchGel = 2,
    kDragGel = 3,
    kShampooing = 4,
    kTouchShower = 5,
    kDancing = 6,
    kPumpStrokes = 7,
    kPumpLeaving = 8,
    kTouchHose = 9,
    kFilling = 10,
    kHoseLeaving = 11,
    kTouchFoam = 12,
    kFoaming = 13,
    kIntoTub = 14,
    kBallPopup = 15,
    kTouchBall = 16,
    kDuckPopup = 17,
    kTouchDuck = 18,
    kTowelPopup = 19,
    kTouchTowel = 20,
    kDrying = 21,
    kHangerComing = 22,
    kTouchClothes = 23,
    kDressing = 24,
    kFinished = 25,
    kWalkingIn = 50,
  };
  // `pump_level` during the strokes: even values accept the next stroke, odd ones mean a stroke
  // is running; 7 after the fourth, 8 once the hose is on its way.
  static constexpr int kPumpDone = 7, kPumpHose = 8, kPumpIdle = 50;
  static constexpr int kBubbles = 3;
  // The towel meter: each counted move adds kDryStep percent; kDryEnough completes it.
  static constexpr float kDryStep = 0.4f, kDryEnough = 95;

  static pw::Scene* createScene();
  static bath_room_view* create();
  bool init() override;

  bool onTouchBegan(pw::Touch& touch);
  void onTouchMoved(pw::Touch& touch);
  void onTouchEnded(pw::Touch& touch);
  void onKeyReleased(pw::KeyCode key);

  // The step routines 1 to 26 and the finish, 27; other numbers do nothing.
  void boy_action(int n);
  // 1 to 3: the pump has finished stroke n and waits for the next (`pump_level` = 2n).
  void air_pump_manage(int n);
  void boy_after_dancing(float);
  void walk_sound_stop(float);
  void laugh(float);
  void final_playbg(float);
  void random_sound_bathroom();
  // 1 "shampoo.mp3", 2 the popup opening, 3 its closing; others play nothing.
  void sound(int n);

  kit::ActivityMembers m;
  int step = 0;
  int pump_level = 0;
  unsigned towel_sound_id = 0;

  pw::Sprite* background = nullptr;
  pw::SkeletonNode* walking_boy = nullptr;
  pw::Sprite* shower = nullptr;
  pw::Sprite* shower_button = nullptr;
  pw::Sprite* cloth_tub = nullptr;
  pw::Sprite* cloth = nullptr;
  pw::Sprite* boy_in_cloth = nullptr;
  pw::Sprite* bathtub = nullptr;
  pw::Sprite* shampoo_boy = nullptr;
  pw::Sprite* dancing_boy = nullptr;
  pw::Sprite* breathing_boy = nullptr;
  pw::Sprite* gel_bottle = nullptr;
  pw::Sprite* gel = nullptr;
  pw::Sprite* gel_on_hair = nullptr;
  std::array<pw::Sprite*, kBubbles> gel_bubbles{};
  pw::ParticleSystem* shower_spray = nullptr;
  pw::Sprite* air_pump = nullptr;
  pw::Sprite* tub_water = nullptr;
  pw::Sprite* water_hose = nullptr;
  pw::Sprite* hose_water = nullptr;
  pw::Sprite* foam_bottle = nullptr;
  pw::Sprite* foam_drop = nullptr;
  std::array<pw::Sprite*, kBubbles> foam_bubbles{};
  pw::SkeletonNode* bathtub_boy = nullptr;
  pw::Sprite* popup = nullptr;
  pw::Sprite* popup_ball = nullptr;
  pw::Sprite* popup_duck = nullptr;
  pw::Sprite* popup_towel = nullptr;
  pw::Sprite* shower_drops = nullptr;
  pw::Sprite* ball = nullptr;
  pw::Sprite* duck = nullptr;
  pw::Sprite* towel = nullptr;
  pw::Sprite* hanger = nullptr;
  pw::Sprite* hanger_clothes = nullptr;
  pw::Sprite* dressed_boy = nullptr;

 private:
  // Touch handling of the tasks (bath_room_tasks.cpp).
  void taskBegan();
  void taskMoved();
  void taskEnded();
  void pumpStroke();
  void dragGel();
  void dragTowel();
  void dragClothes();
  void dryingDone();
  bool touches(const pw::Node* node) const;
  pw::ActionPtr routine(int n);
};
