// The walk home, level 1's first scene: the boy walks across the front of the house for 5 s to
// looping footsteps and laughs, then the muddy room story replaces it. Touches do nothing; the
// back key opens the exit popup, which pauses the walk and its 5 s timer until No.
#pragma once

#include "app/kit.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/skeleton/skeleton_node.h"

class home_outside_view : public pw::Layer {
 public:
  static constexpr float kWalkSeconds = 5.0f;

  static pw::Scene* createScene();
  static home_outside_view* create();
  bool init() override;

  bool onTouchBegan(pw::Touch& touch);
  void onTouchMoved(pw::Touch& touch);
  void onTouchEnded(pw::Touch& touch);
  void onKeyReleased(pw::KeyCode key);
  // End of the walk: the two loops stop and the room story starts.
  void callmethod(float);

  // win_size, scaleX, scaleY, touch_point and icon_ad_frame; no HUD in this scene.
  kit::ActivityMembers m;
  pw::Sprite* outside_background = nullptr;
  pw::SkeletonNode* walking_boy = nullptr;
};
