// The one path every touch and key takes into the game: the window's mouse and fingers, and the
// runner's scripted taps. Points are window pixels, origin top left. Each finger has an id of its
// own (the mouse and the runner's plain touches are id 0); each is followed on its own.
// An overlay (the desktop ad stand-in) sees each touch first and may keep it from the game; a
// monitor (the trace) hears where each one goes, before the game acts on it.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/event_dispatcher.h"

namespace pw {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Something drawn over the game that can take input away from it.
class InputOverlay {
 public:
  virtual ~InputOverlay() = default;
  // True when the overlay keeps this touch event from the game.
  virtual bool takesTouch(TouchPhase phase, Vec2 viewPoint) = 0;
  // True when the overlay keeps the back key from the game.
  virtual bool takesBack() { return false; }
};

class InputRouter {
 public:
  // toGame is false when the overlay kept the event.
  using TouchMonitor = std::function<void(int id, TouchPhase, Vec2 viewPoint, bool toGame)>;
  using KeyMonitor = std::function<void(KeyCode, bool toGame)>;

  static void setOverlay(InputOverlay* overlay);
  static void setMonitors(TouchMonitor touch, KeyMonitor key);

  static void touchDown(int id, Vec2 viewPoint);
  static void touchMove(int id, Vec2 viewPoint);
  static void touchUp(int id, Vec2 viewPoint);
  static void touchDown(Vec2 viewPoint) { touchDown(0, viewPoint); }
  static void touchMove(Vec2 viewPoint) { touchMove(0, viewPoint); }
  static void touchUp(Vec2 viewPoint) { touchUp(0, viewPoint); }
  // Every key that means "back" on the platform arrives here as KeyCode::Back.
  static void keyReleased(KeyCode key);
  // True between a touch down of that finger and its up.
  static bool touching(int id = 0);
  // Where that finger was last (for one never down: the origin).
  static Vec2 lastPoint(int id = 0);
  // The fingers down now, in id order.
  static std::vector<int> fingersDown();
  // Forgets the touches in progress, the overlay and the monitors (tests).
  static void reset();
};

}  // namespace pw
