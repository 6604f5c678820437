#include "engine/platform/input_router.h"

#include "engine/core/director.h"

namespace pw {

namespace {

constexpr int kTouchId = 0;

struct State {
  InputOverlay* overlay = nullptr;
  InputRouter::TouchMonitor touchMonitor;
  InputRouter::KeyMonitor keyMonitor;
  bool down = false;
  // Whether the game holds the touch in progress: it got its begin and has not been cancelled.
  bool gameHasTouch = false;
  Vec2 last;
};
State& st() {
  static State s;
  return s;
}

void notify(TouchPhase phase, Vec2 p, bool toGame) {
  if (st().touchMonitor) st().touchMonitor(phase, p, toGame);
}

EventDispatcher& dispatcher() {
  return Director::instance().eventDispatcher();
}

// Offers a move or an end to the overlay; when the overlay starts taking a touch the game
// already holds, the game's touch is cancelled so that it never sees half a gesture.
void follow(TouchPhase phase, Vec2 p) {
  State& s = st();
  bool taken = s.overlay && s.overlay->takesTouch(phase, p);
  if (taken && s.gameHasTouch) {
    s.gameHasTouch = false;
    notify(TouchPhase::Cancelled, p, true);
    dispatcher().touchCancelled(kTouchId, p);
  }
  bool toGame = !taken && s.gameHasTouch;
  notify(phase, p, toGame);
  if (toGame) {
    if (phase == TouchPhase::Moved) {
      dispatcher().touchMoved(kTouchId, p);
    } else {
      dispatcher().touchEnded(kTouchId, p);
    }
  }
}

}  // namespace

void InputRouter::setOverlay(InputOverlay* overlay) {
  st().overlay = overlay;
}

void InputRouter::setMonitors(TouchMonitor touch, KeyMonitor key) {
  st().touchMonitor = std::move(touch);
  st().keyMonitor = std::move(key);
}

void InputRouter::touchDown(Vec2 p) {
  State& s = st();
  // A second down without an up (a lost mouse-up) ends the first touch where it was.
  if (s.down) touchUp(s.last);
  s.down = true;
  s.last = p;
  bool taken = s.overlay && s.overlay->takesTouch(TouchPhase::Began, p);
  s.gameHasTouch = !taken;
  notify(TouchPhase::Began, p, !taken);
  if (!taken) dispatcher().touchBegan(kTouchId, p);
}

void InputRouter::touchMove(Vec2 p) {
  State& s = st();
  if (!s.down) return;
  s.last = p;
  follow(TouchPhase::Moved, p);
}

void InputRouter::touchUp(Vec2 p) {
  State& s = st();
  if (!s.down) return;
  s.last = p;
  follow(TouchPhase::Ended, p);
  s.down = false;
  s.gameHasTouch = false;
}

void InputRouter::keyReleased(KeyCode key) {
  bool taken = key == KeyCode::Back && st().overlay && st().overlay->takesBack();
  if (st().keyMonitor) st().keyMonitor(key, !taken);
  if (!taken) dispatcher().keyReleased(key);
}

bool InputRouter::touching() {
  return st().down;
}
Vec2 InputRouter::lastPoint() {
  return st().last;
}

void InputRouter::reset() {
  st() = State{};
}

}  // namespace pw
