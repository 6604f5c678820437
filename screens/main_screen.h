// The main menu: the family in an animated picture, a bouncing ball, and a play button that jumps
// and spins into place. Play leads to level selection from wherever the button is on its way; the
// back key ends the program at once. A small grown-ups' button in the top corner, away from the
// play button and the family, opens the grown-ups' page behind the parental gate.
#pragma once

#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "screens/screen_kit.h"

namespace pw {
class Label;
}

class main_screen : public pw::Layer {
 public:
  static pw::Scene* createScene();
  static main_screen* create();
  bool init() override;

  bool onTouchBegan(pw::Touch& touch);
  void onTouchMoved(pw::Touch& touch);
  void onTouchEnded(pw::Touch& touch);
  void onKeyReleased(pw::KeyCode key);
  void final_playbg(float);

  // The kit's shared members this screen uses: win_size, scaleX, scaleY, touch_point,
  // more_games_button and icon_ad_frame.
  kit::ActivityMembers m;
  pw::Sprite* menu_background;
  pw::SkeletonNode* menu_mother;
  pw::Sprite* menu_table;
  pw::Sprite* menu_ball;
  pw::SkeletonNode* menu_boy;
  pw::Sprite* play_button;
  pw::Sprite* grown_ups_button;
  pw::Label* grown_ups_word;

 private:
  void addGrownUpsButton();
};
