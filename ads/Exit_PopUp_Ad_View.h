// The exit confirmation popup: a layer a level adds on top of itself (z 100) after pausing the
// engine, the music and the effects. Yes leaves for level selection at the press; No takes the
// popup out of the level and resumes it; More opens the more-apps page. open_check is 1 while it
// is open. Its full-window dimmer swallows touches so the level below gets none. A popup still
// open when its scene goes away (a scene change in the frame it opened) undoes its pause.
#pragma once

#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"

namespace pw {
class Label;
}

class Exit_PopUp_Ad_View : public pw::Layer {
 public:
  static Exit_PopUp_Ad_View* create();
  bool init() override;
  ~Exit_PopUp_Ad_View() override;

  void touchEvent(pw::Button* sender, pw::TouchEventType type);
  void Yes_touchEvent(pw::Button* sender, pw::TouchEventType type);
  void No_touchEvent(pw::Button* sender, pw::TouchEventType type);
  void More_touchEvent(pw::Button* sender, pw::TouchEventType type);

  bool onTouchBegan(pw::Touch& touch);
  void onTouchMoved(pw::Touch& touch);
  void onTouchEnded(pw::Touch& touch);
  void onKeyReleased(pw::KeyCode key);

  pw::Size win_size;
  float scaleX = 0, scaleY = 0;
  pw::Vec2 touch_point;
  pw::Button* exit_dimmer = nullptr;
  pw::Label* exit_message = nullptr;
  pw::Button* yes_button = nullptr;
  pw::Button* no_button = nullptr;
  pw::Button* more_button = nullptr;

 private:
  bool open_ = false;  // opened, neither Yes nor No yet
};
