// Actions: small steppers that change a node over time. Every action is started on a target and
// then stepped with the frame's dt; step() returns the part of dt it did not use once it has
// finished, so containers hand the rest of the frame to the next action and instant actions in a
// sequence run at their exact boundary, in order, even when several fall into one frame.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace pw {

class Node;

class Action {
 public:
  virtual ~Action() = default;
  // (Re)starts the action on a target; containers call it again for every round.
  virtual void start(Node* target) {
    target_ = target;
    done_ = false;
  }
  // Advances by dt seconds; returns the unused time once the action is done, else 0.
  virtual double step(double dt) = 0;
  bool isDone() const { return done_; }
  Node* target() const { return target_; }
  void setTag(int tag) { tag_ = tag; }
  int tag() const { return tag_; }

 protected:
  Node* target_ = nullptr;
  bool done_ = false;
  int tag_ = -1;
};
using ActionPtr = std::unique_ptr<Action>;

// An action with a duration, driven by its progress t in [0, 1] (eases remap t).
class IntervalAction : public Action {
 public:
  explicit IntervalAction(float duration) : duration_(duration) {}
  void start(Node* target) override;
  double step(double dt) override;
  // Sets the state at progress t; t = 1 is the end state, exactly.
  virtual void update(float t) = 0;
  float duration() const { return duration_; }

 protected:
  float duration_;
  double elapsed_ = 0;
};
using IntervalPtr = std::unique_ptr<IntervalAction>;

// An action that happens at once.
class InstantAction : public Action {
 public:
  double step(double dt) override;
  virtual void perform() = 0;
};

// ---- easing
enum class Ease {
  Linear,
  BackIn,
  BackOut,
  BackInOut,
  ElasticIn,
  ElasticOut,
  ElasticInOut,
  SineInOut,
  QuadInOut
};
// The eased progress for t in [0, 1]; every ease maps 0 to 0 and 1 to 1.
float easeValue(Ease e, float t, float period = 0.3f);

// ---- factories (the game builds its timelines with these)
IntervalPtr moveTo(float duration, Vec2 to);
IntervalPtr moveBy(float duration, Vec2 delta);
IntervalPtr jumpTo(float duration, Vec2 to, float height, int jumps);
IntervalPtr jumpBy(float duration, Vec2 delta, float height, int jumps);
IntervalPtr scaleTo(float duration, float s);
IntervalPtr scaleTo(float duration, float sx, float sy);
IntervalPtr rotateTo(float duration, float deg);
IntervalPtr rotateBy(float duration, float deg);
IntervalPtr fadeTo(float duration, uint8_t opacity);
IntervalPtr fadeIn(float duration);
IntervalPtr fadeOut(float duration);
IntervalPtr tintTo(float duration, Color3B c);
IntervalPtr delay(float duration);
// Frame animation: swaps the sprite's picture through the files, `perFrame` seconds each.
// restoreFirst puts the first picture back when the animation ends.
IntervalPtr animate(std::vector<std::string> files, float perFrame, bool restoreFirst = false);
// "name%d.png" formatted with first..last.
std::vector<std::string> frameNames(const char* pattern, int first, int last);

ActionPtr show();
ActionPtr hide();
ActionPtr flipX(bool flipped);
ActionPtr removeSelf();
ActionPtr place(Vec2 p);
ActionPtr callback(std::function<void()> fn);

IntervalPtr eased(Ease e, IntervalPtr inner, float period = 0.3f);
inline IntervalPtr backInOut(IntervalPtr a) {
  return eased(Ease::BackInOut, std::move(a));
}
inline IntervalPtr backOut(IntervalPtr a) {
  return eased(Ease::BackOut, std::move(a));
}
inline IntervalPtr elasticInOut(IntervalPtr a, float period = 0.3f) {
  return eased(Ease::ElasticInOut, std::move(a), period);
}

ActionPtr sequenceOf(std::vector<ActionPtr> actions);
ActionPtr spawnOf(std::vector<ActionPtr> actions);
ActionPtr repeat(ActionPtr action, unsigned times);
ActionPtr repeatForever(ActionPtr action);

template <class... A>
ActionPtr sequence(A&&... a) {
  std::vector<ActionPtr> v;
  (v.push_back(ActionPtr(std::forward<A>(a))), ...);
  return sequenceOf(std::move(v));
}
template <class... A>
ActionPtr spawn(A&&... a) {
  std::vector<ActionPtr> v;
  (v.push_back(ActionPtr(std::forward<A>(a))), ...);
  return spawnOf(std::move(v));
}

}  // namespace pw
