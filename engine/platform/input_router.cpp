#include "engine/platform/input_router.h"

#include <map>

#include "engine/core/director.h"

namespace pw {

namespace {

struct Finger {
  bool down = false;
  // Whether the game holds this touch: it got its begin and has not been cancelled.
  bool gameHasTouch = false;
  Vec2 last;
};

struct State {
  InputOverlay* overlay = nullptr;
  InputRouter::TouchMonitor touchMonitor;
  InputRouter::KeyMonitor keyMonitor;
  std::map<int, Finger> fingers;
};
State& st() {
  static State s;
  return s;
}

void notify(int id, TouchPhase phase, Vec2 p, bool toGame) {
  if (st().touchMonitor) st().touchMonitor(id, phase, p, toGame);
}

EventDispatcher& dispatcher() {
  return Director::instance().eventDispatcher();
}

// Offers a move or an end to the overlay; when the overlay starts taking a touch the game
// already holds, the game's touch is cancelled so that it never sees half a gesture.
void follow(int id, Finger& f, TouchPhase phase, Vec2 p) {
  State& s = st();
  bool taken = s.overlay && s.overlay->takesTouch(phase, p);
  if (taken && f.gameHasTouch) {
    f.gameHasTouch = false;
    notify(id, TouchPhase::Cancelled, p, true);
    dispatcher().touchCancelled(id, p);
  }
  bool toGame = !taken && f.gameHasTouch;
  notify(id, phase, p, toGame);
  if (toGame) {
    if (phase == TouchPhase::Moved) {
      dispatcher().touchMoved(id, p);
    } else {
      dispatcher().touchEnded(id, p);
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

void InputRouter::touchDown(int id, Vec2 p) {
  State& s = st();
  // A second down of one finger without an up (a lost mouse-up) ends its first touch where it was.
  if (s.fingers[id].down) touchUp(id, s.fingers[id].last);
  Finger& f = s.fingers[id];
  f.down = true;
  f.last = p;
  bool taken = s.overlay && s.overlay->takesTouch(TouchPhase::Began, p);
  f.gameHasTouch = !taken;
  notify(id, TouchPhase::Began, p, !taken);
  if (!taken) dispatcher().touchBegan(id, p);
}

void InputRouter::touchMove(int id, Vec2 p) {
  auto it = st().fingers.find(id);
  if (it == st().fingers.end() || !it->second.down) return;
  it->second.last = p;
  follow(id, it->second, TouchPhase::Moved, p);
}

void InputRouter::touchUp(int id, Vec2 p) {
  auto it = st().fingers.find(id);
  if (it == st().fingers.end() || !it->second.down) return;
  it->second.last = p;
  follow(id, it->second, TouchPhase::Ended, p);
  // The game's handlers may have started other fingers meanwhile: look this one up again.
  Finger& f = st().fingers[id];
  f.down = false;
  f.gameHasTouch = false;
}

void InputRouter::keyReleased(KeyCode key) {
  bool taken = key == KeyCode::Back && st().overlay && st().overlay->takesBack();
  if (st().keyMonitor) st().keyMonitor(key, !taken);
  if (!taken) dispatcher().keyReleased(key);
}

bool InputRouter::touching(int id) {
  auto it = st().fingers.find(id);
  return it != st().fingers.end() && it->second.down;
}
Vec2 InputRouter::lastPoint(int id) {
  auto it = st().fingers.find(id);
  return it == st().fingers.end() ? Vec2() : it->second.last;
}

std::vector<int> InputRouter::fingersDown() {
  std::vector<int> out;
  for (const auto& [id, f] : st().fingers)
    if (f.down) out.push_back(id);
  return out;
}

void InputRouter::reset() {
  st() = State{};
}

}  // namespace pw
