// The between-level loading screen: the bar frame swings in, a caption and an animated figure
// appear, and the bar fills one percent every 0.1 s from 2 s on. One tick after 100 percent it
// makes its ad calls and opens the level after `next_level`; a value with no level leaves the
// screen standing at 100 percent. Only the more-games button reacts to touches; no back key.
#pragma once

#include <vector>

#include "engine/assets/image_cache.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/progress_bar.h"
#include "screens/screen_kit.h"

class Loading_AD : public pw::Layer {
 public:
  static pw::Scene* createScene();
  static Loading_AD* create();
  bool init() override;

  void progressbar_fill_start(float);
  void progress_done(float);

  bool onTouchBegan(pw::Touch& touch);
  void onTouchMoved(pw::Touch& touch);
  void onTouchEnded(pw::Touch& touch);

  // The kit's shared members this screen uses: win_size, touch_point, more_games_button and
  // icon_ad_frame (it scales by its own axis factors, not by scaleX and scaleY).
  kit::ActivityMembers m;
  pw::Sprite* loading_background;
  pw::Sprite* loading_bar_back;
  pw::ProgressBar* loading_bar;
  pw::Sprite* loading_caption;
  pw::Sprite* loading_animation;
  pw::Label* percent_label;
  // The figure's pictures, held for the screen's life: a picture no node shows loses its texture,
  // and every cycle would decode and upload them all again.
  std::vector<pw::ImagePtr> figure_frames;
};
