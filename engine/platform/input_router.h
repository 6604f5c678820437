// The one path every touch and key takes into the game: the window's mouse and fingers, and the
// runner's scripted taps. Points are window pixels, origin top left; there is one touch (id 0).
// An overlay (the desktop ad stand-in) sees each touch first and may keep it from the game; a
// monitor (the trace) hears where each one goes, before the game acts on it.
#pragma once

#include <functional>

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
  using TouchMonitor = std::function<void(TouchPhase, Vec2 viewPoint, bool toGame)>;
  using KeyMonitor = std::function<void(KeyCode, bool toGame)>;

  static void setOverlay(InputOverlay* overlay);
  static void setMonitors(TouchMonitor touch, KeyMonitor key);

  static void touchDown(Vec2 viewPoint);
  static void touchMove(Vec2 viewPoint);
  static void touchUp(Vec2 viewPoint);
  // Every key that means "back" on the platform arrives here as KeyCode::Back.
  static void keyReleased(KeyCode key);
  // True between a touch down and its up.
  static bool touching();
  static Vec2 lastPoint();
  // Forgets the touch in progress, the overlay and the monitors (tests).
  static void reset();
};

}  // namespace pw
