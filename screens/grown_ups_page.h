// The grown-ups' page, behind the parental gate from the main menu's small grown-ups' button:
// music on or off, the voices' and effects' volume (off, low, full) and starting over, which
// locks levels 2 to 7 again once a second question has been answered yes. Every choice is
// stored at once (app/grown_ups.h) and heard at once. The close button and the back key return
// to the main menu.
#pragma once

#include <array>

#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "screens/screen_kit.h"

namespace pw {
class Label;
}

class grown_ups_page : public pw::Layer {
 public:
  static pw::Scene* createScene();
  static grown_ups_page* create();
  bool init() override;

  bool onTouchBegan(pw::Touch& touch);
  void onTouchMoved(pw::Touch& touch);
  void onTouchEnded(pw::Touch& touch);
  void onKeyReleased(pw::KeyCode key);

  // The kit's shared members this screen uses: win_size, scaleX, scaleY and touch_point.
  kit::ActivityMembers m;
  pw::Sprite* page_background;
  pw::Sprite* close_button;
  std::array<pw::Sprite*, 2> music_buttons;   // on, off
  std::array<pw::Sprite*, 3> volume_buttons;  // by kit::EffectsVolume: off, low, full
  pw::Sprite* start_over_button;
  // The second question before starting over, and what it says when done.
  pw::Label* confirm_label;
  pw::Sprite* confirm_yes;
  pw::Sprite* confirm_no;
  pw::Label* started_over_label;

 private:
  void showChoices();
  void askToStartOver(bool ask);
};
