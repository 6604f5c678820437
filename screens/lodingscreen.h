// The title screen, the first scene of the game: the title card flips open, the loading picture
// is revealed from the bottom up, then play and more-games slide in from below. Play leads to the
// main menu (with the alert ad); more games asks for the more-apps page. No banner, no back key.
#pragma once

#include <string>
#include <vector>

#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/progress_bar.h"
#include "screens/screen_kit.h"

class lodingscreen : public pw::Layer {
 public:
  static pw::Scene* createScene();
  static lodingscreen* create();
  bool init() override;
  // The pictures it shows, decoded ahead while the window opens.
  static std::vector<std::string> pictures();

  // Starts the fill once the title card has turned; progress_done is one tick of it.
  void progressbar_fill_start();
  void progress_done(float);

  bool onTouchBegan(pw::Touch& touch);
  void onTouchMoved(pw::Touch& touch);
  void onTouchEnded(pw::Touch& touch);

  // The kit's shared members this screen uses: win_size, scaleX, scaleY, touch_point and
  // more_games_button.
  kit::ActivityMembers m;
  pw::Sprite* title_background;
  pw::ProgressBar* loading_picture;
  pw::Sprite* title_logo;
  pw::Sprite* play_button;
};
