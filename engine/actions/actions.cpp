/*
 * Implements the timed and instant actions that change a node, the containers that chain or repeat
 * them, and the factory functions that build them. An action is started on a node and then stepped
 * with frame times until it is done. Its step returns the part of dt it did not need, and Sequence
 * and Repeat hand that rest to the next action, so long chains do not drift by a fraction of a
 * frame per link. Interval actions capture the node's values in start and turn elapsed time into a
 * progress t for update, so start has to run before step.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/action.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace pw {

namespace {
// Frame steps of 1/60 s do not add up to decimal times exactly, and the times themselves come
// as floats (9.1f is 9.1000004), whose error grows with the value. Anything due within a tenth
// of a millisecond is due now: far above those errors, far below a frame.
constexpr double kEpsilon = 1e-4;

template <class T>
T lerp(T a, T b, float t) {
  return a + (b - a) * t;
}
}  // namespace

void IntervalAction::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
}

// Returns the time left past the end: with a duration of 0.5, 0.49 elapsed and a dt of 0.02, it
// applies the end state and returns 0.01. Ending slightly early through kEpsilon would make that
// rest negative, hence the clamp to 0. A duration of zero or less uses no time and returns the
// whole dt.
double IntervalAction::step(double dt) {
  elapsed_ += dt;
  // Testing the duration first also keeps the division below away from zero.
  if (duration_ <= 0 || elapsed_ + kEpsilon >= duration_) {
    // Passes exactly 1, which the subclasses test for to land on their target without rounding
    // error.
    update(1.0f);
    done_ = true;
    return duration_ <= 0 ? dt : std::max(0.0, elapsed_ - duration_);
  }
  update(static_cast<float>(elapsed_ / duration_));
  return 0;
}

double InstantAction::step(double dt) {
  perform();
  done_ = true;
  return dt;
}

// Both ends are pinned because the elastic curves do not reach them exactly: ElasticOut with a
// period of 0.3 would give about 1.0005 at t = 1. In between, results may leave 0..1. Only the
// elastic cases read period, and they divide by it, so it must not be zero there.
float easeValue(Ease e, float t, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float kOvershoot = 1.70158f;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::BackIn:
      // Dips below zero first: t = 0.2 gives about -0.046, a short pull back before the move.
      return t * t * ((kOvershoot + 1) * t - kOvershoot);
    case Ease::BackOut: {
      float u = t - 1;
      return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
    }
    // Two half-size curves joined at t = 0.5, where both give 0.5; u runs 0..1 in the first and,
    // after the shift by 2, -1..0 in the second.
    case Ease::BackInOut: {
      const float s = kOvershoot * 1.525f;
      float u = t * 2;
      if (u < 1) return (u * u * ((s + 1) * u - s)) / 2;
      u -= 2;
      return (u * u * ((s + 1) * u + s)) / 2 + 1;
    }
    case Ease::ElasticIn: {
      float s = period / 4;
      float u = t - 1;
      return -std::pow(2.0f, 10 * u) * std::sin((u - s) * kPi * 2 / period);
    }
    case Ease::ElasticOut: {
      float s = period / 4;
      return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) + 1;
    }
    // The quarter-period shift s puts the sine at -1 when u = 0, so both halves meet at 0.5
    // without a jump.
    case Ease::ElasticInOut: {
      float s = period / 4;
      float u = t * 2 - 1;
      if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - s) * kPi * 2 / period);
      return std::pow(2.0f, -10 * u) * std::sin((u - s) * kPi * 2 / period) * 0.5f + 1;
    }
    case Ease::SineInOut:
      return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::QuadInOut:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
  }
  return t;
}

namespace {

class MoveAction : public IntervalAction {
 public:
  MoveAction(float d, Vec2 v, bool relative) : IntervalAction(d), v_(v), relative_(relative) {}
  void start(Node* t) override {
    IntervalAction::start(t);
    from_ = t->position();
    // The target is worked out at start, not at construction, so a relative move under Repeat
    // begins each round where the last one ended.
    to_ = relative_ ? from_ + v_ : v_;
  }
  // Only the very end is exact; an ease may carry t past 1 on the way (back and elastic
  // overshoot), and that must show.
  void update(float t) override { target_->setPosition(t == 1.0f ? to_ : lerp(from_, to_, t)); }

 private:
  Vec2 v_, from_, to_;
  bool relative_;
};

class JumpAction : public IntervalAction {
 public:
  JumpAction(float d, Vec2 v, float h, int jumps, bool relative)
      : IntervalAction(d), v_(v), height_(h), jumps_(jumps), relative_(relative) {}
  void start(Node* t) override {
    IntervalAction::start(t);
    from_ = t->position();
    // Absolute and relative jumps both become an offset from the start point, so update needs only
    // one formula.
    delta_ = relative_ ? v_ : v_ - from_;
  }
  void update(float t) override {
    if (t == 1.0f) {
      target_->setPosition(from_ + delta_);
      return;
    }
    // Each jump is a parabola over its share of t, and 4 * frac * (1 - frac) peaks at 1 halfway.
    // With 2 jumps and a height of 40, t = 0.25 gives frac 0.5 and a hop of 40; t = 0.5 gives frac
    // 0, back on the straight line to the target.
    float frac = std::fmod(t * jumps_, 1.0f);
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    target_->setPosition(from_.x + delta_.x * t, from_.y + y);
  }

 private:
  Vec2 v_, from_, delta_;
  float height_;
  int jumps_;
  bool relative_;
};

class ScaleAction : public IntervalAction {
 public:
  ScaleAction(float d, float sx, float sy) : IntervalAction(d), toX_(sx), toY_(sy) {}
  void start(Node* t) override {
    IntervalAction::start(t);
    fromX_ = t->scaleX();
    fromY_ = t->scaleY();
  }
  void update(float t) override {
    if (t == 1.0f)
      target_->setScale(toX_, toY_);
    else
      target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
  }

 private:
  float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

class RotateAction : public IntervalAction {
 public:
  RotateAction(float d, float deg, bool relative)
      : IntervalAction(d), deg_(deg), relative_(relative) {}
  void start(Node* t) override {
    IntervalAction::start(t);
    from_ = t->rotation();
    if (relative_) {
      dist_ = deg_;
    } else {
      // Rotate-to turns the short way round.
      from_ = std::fmod(from_, 360.0f);
      // Turning from 350 to 10 gives -340, corrected to +20, so the node ends at 370 rather than
      // 10. A single correction is enough for differences of up to 540 either way.
      dist_ = deg_ - from_;
      if (dist_ > 180) dist_ -= 360;
      if (dist_ < -180) dist_ += 360;
    }
  }
  void update(float t) override { target_->setRotation(from_ + dist_ * t); }

 private:
  float deg_, from_ = 0, dist_ = 0;
  bool relative_;
};

class FadeAction : public IntervalAction {
 public:
  FadeAction(float d, int to) : IntervalAction(d), to_(to) {}
  void start(Node* t) override {
    IntervalAction::start(t);
    from_ = t->opacityForFade();
  }
  void update(float t) override {
    // Unlike a move, a fade holds its target while an ease carries t past 1.
    if (t >= 1) {
      target_->setOpacity(static_cast<uint8_t>(to_));
      return;
    }
    // Truncation keeps every intermediate value between the start and the target.
    float v = std::clamp(from_ + (to_ - from_) * t, 0.0f, 255.0f);
    // The clamp matters for eases that dip below 0: a fade up from 0 would otherwise turn a
    // negative float into uint8_t, which is undefined.
    target_->setOpacity(static_cast<uint8_t>(v));
  }

 private:
  int to_;
  float from_ = 255;
};

class TintAction : public IntervalAction {
 public:
  TintAction(float d, Color3B c) : IntervalAction(d), to_(c) {}
  void start(Node* t) override {
    IntervalAction::start(t);
    from_ = t->color();
  }
  void update(float t) override {
    // b - a is computed as int, so falling channels work: 200 to 100 at t = 0.5 gives 150.
    auto ch = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t); };
    target_->setColor(t >= 1 ? to_
                             : Color3B{ch(from_.r, to_.r), ch(from_.g, to_.g), ch(from_.b, to_.b)});
  }

 private:
  Color3B to_, from_;
};

// Changes nothing; the time counted by the base class's step is the whole effect.
class DelayAction : public IntervalAction {
 public:
  using IntervalAction::IntervalAction;
  void update(float) override {}
};

class AnimateAction : public IntervalAction {
 public:
  // The base is initialised before the members, so files.size() is read before the vector is moved
  // into files_.
  AnimateAction(std::vector<std::string> files, float perFrame, bool restore)
      : IntervalAction(perFrame * files.size()), files_(std::move(files)), restore_(restore) {}
  void start(Node* t) override {
    IntervalAction::start(t);
    // Forgets the last index so that a restarted animation sets its first picture again.
    shown_ = -1;
    // On a node that is not a Sprite the action still takes its full time but shows nothing.
    sprite_ = dynamic_cast<Sprite*>(t);
    if (sprite_ && restore_) original_ = sprite_->imageName();
  }
  void update(float t) override {
    if (!sprite_ || files_.empty()) return;
    if (t >= 1 && restore_) {
      sprite_->setImage(original_);
      return;
    }
    int n = static_cast<int>(files_.size());
    // With 4 files, t = 0.5 picks index 2; t = 1 would pick 4 and is held at 3.
    int i = std::min(n - 1, static_cast<int>(t * n));
    if (i != shown_) {
      sprite_->setImage(files_[i]);
      shown_ = i;
    }
  }

 private:
  std::vector<std::string> files_;
  bool restore_;
  int shown_ = -1;
  Sprite* sprite_ = nullptr;
  std::string original_;
};

// Drives the inner action through start and update only. The inner step never runs, so this object
// alone counts the time and decides when the action is done; the inner duration is just copied at
// construction, before the pointer is moved.
class EaseAction : public IntervalAction {
 public:
  EaseAction(Ease e, IntervalPtr inner, float period)
      : IntervalAction(inner->duration()), ease_(e), inner_(std::move(inner)), period_(period) {}
  void start(Node* t) override {
    IntervalAction::start(t);
    inner_->start(t);
  }
  void update(float t) override { inner_->update(easeValue(ease_, t, period_)); }

 private:
  Ease ease_;
  IntervalPtr inner_;
  float period_;
};

class FunctionAction : public InstantAction {
 public:
  explicit FunctionAction(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
  void perform() override { fn_(target_); }

 private:
  std::function<void(Node*)> fn_;
};

class Sequence : public Action {
 public:
  explicit Sequence(std::vector<ActionPtr> a) : actions_(std::move(a)) {}
  void start(Node* t) override {
    Action::start(t);
    index_ = 0;
    if (!actions_.empty()) actions_[0]->start(t);
  }
  // One call can finish several actions: a delay with 0.1 left and a dt of 0.15 passes 0.05 to its
  // successor in the same frame. An empty sequence finishes on its first step and returns all of
  // dt.
  double step(double dt) override {
    while (index_ < actions_.size()) {
      double left = actions_[index_]->step(dt);
      if (!actions_[index_]->isDone()) return 0;
      dt = left;
      // Each action starts only once its predecessor is done, so it reads the position, scale or
      // colour that one left behind.
      if (++index_ < actions_.size()) actions_[index_]->start(target_);
    }
    done_ = true;
    return dt;
  }

 private:
  std::vector<ActionPtr> actions_;
  size_t index_ = 0;
};

class Spawn : public Action {
 public:
  explicit Spawn(std::vector<ActionPtr> a) : actions_(std::move(a)) {}
  void start(Node* t) override {
    Action::start(t);
    for (auto& a : actions_) a->start(t);
  }
  // Steps every unfinished action with the same dt. When the last ones finish, the smallest rest
  // among those ending in this step is returned: rests of 0.01 and 0.004 give 0.004, the time
  // since the slowest ended.
  double step(double dt) override {
    double left = dt;
    bool all = true;
    for (auto& a : actions_) {
      if (a->isDone()) continue;
      double l = a->step(dt);
      if (a->isDone())
        left = std::min(left, l);
      else
        all = false;
    }
    if (!all) return 0;
    done_ = true;
    return left;
  }

 private:
  std::vector<ActionPtr> actions_;
};

class Repeat : public Action {
 public:
  Repeat(ActionPtr a, unsigned times) : inner_(std::move(a)), times_(times) {}
  void start(Node* t) override {
    Action::start(t);
    count_ = 0;
    inner_->start(t);
  }
  // Runs as many rounds as fit into dt: with a 0.1 inner action and a dt of 0.25, two rounds
  // finish and the third gets the remaining 0.05.
  double step(double dt) override {
    if (times_ == 0) {
      done_ = true;
      return dt;
    }
    for (;;) {
      double left = inner_->step(dt);
      if (!inner_->isDone()) return 0;
      // For kForever the left test fails first, so count_ stays put and cannot wrap.
      if (times_ != kForever && ++count_ >= times_) {
        done_ = true;
        return left;
      }
      // Restarted before the early return below, so the next frame steps a fresh round and not a
      // finished one.
      inner_->start(target_);
      // A round that used no time (only instant actions) waits for the next frame instead of
      // spinning for ever.
      if (left >= dt) return 0;
      dt = left;
    }
  }
  static constexpr unsigned kForever = ~0u;

 private:
  ActionPtr inner_;
  unsigned times_;
  unsigned count_ = 0;
};

}  // namespace

IntervalPtr moveTo(float d, Vec2 to) {
  return std::make_unique<MoveAction>(d, to, false);
}
IntervalPtr moveBy(float d, Vec2 by) {
  return std::make_unique<MoveAction>(d, by, true);
}
IntervalPtr jumpTo(float d, Vec2 to, float h, int j) {
  return std::make_unique<JumpAction>(d, to, h, j, false);
}
IntervalPtr jumpBy(float d, Vec2 by, float h, int j) {
  return std::make_unique<JumpAction>(d, by, h, j, true);
}
IntervalPtr scaleTo(float d, float s) {
  return std::make_unique<ScaleAction>(d, s, s);
}
IntervalPtr scaleTo(float d, float sx, float sy) {
  return std::make_unique<ScaleAction>(d, sx, sy);
}
IntervalPtr rotateTo(float d, float deg) {
  return std::make_unique<RotateAction>(d, deg, false);
}
IntervalPtr rotateBy(float d, float deg) {
  return std::make_unique<RotateAction>(d, deg, true);
}
IntervalPtr fadeTo(float d, uint8_t o) {
  return std::make_unique<FadeAction>(d, o);
}
IntervalPtr fadeIn(float d) {
  return fadeTo(d, 255);
}
IntervalPtr fadeOut(float d) {
  return fadeTo(d, 0);
}
IntervalPtr tintTo(float d, Color3B c) {
  return std::make_unique<TintAction>(d, c);
}
IntervalPtr delay(float d) {
  return std::make_unique<DelayAction>(d);
}
IntervalPtr animate(std::vector<std::string> files, float perFrame, bool restoreFirst) {
  return std::make_unique<AnimateAction>(std::move(files), perFrame, restoreFirst);
}
// Both ends are included: "walk_%02d.png" with 1 and 3 gives three names, walk_01.png to
// walk_03.png. The pattern goes straight to snprintf, so it must hold exactly one int conversion.
// Names are cut at 511 characters, and first > last gives an empty list.
std::vector<std::string> frameNames(const char* pattern, int first, int last) {
  std::vector<std::string> v;
  char buf[512];
  for (int i = first; i <= last; ++i) {
    std::snprintf(buf, sizeof buf, pattern, i);
    v.emplace_back(buf);
  }
  return v;
}

ActionPtr show() {
  return std::make_unique<FunctionAction>([](Node* n) { n->setVisible(true); });
}
ActionPtr hide() {
  return std::make_unique<FunctionAction>([](Node* n) { n->setVisible(false); });
}
// Has no effect on nodes that are not sprites.
ActionPtr flipX(bool flipped) {
  return std::make_unique<FunctionAction>([flipped](Node* n) {
    if (auto* s = dynamic_cast<Sprite*>(n)) s->setFlippedX(flipped);
  });
}
ActionPtr removeSelf() {
  return std::make_unique<FunctionAction>([](Node* n) { n->removeFromParent(); });
}
ActionPtr place(Vec2 p) {
  return std::make_unique<FunctionAction>([p](Node* n) { n->setPosition(p); });
}
ActionPtr callback(std::function<void()> fn) {
  return std::make_unique<FunctionAction>([fn = std::move(fn)](Node*) { fn(); });
}

IntervalPtr eased(Ease e, IntervalPtr inner, float period) {
  return std::make_unique<EaseAction>(e, std::move(inner), period);
}
ActionPtr sequenceOf(std::vector<ActionPtr> a) {
  return std::make_unique<Sequence>(std::move(a));
}
ActionPtr spawnOf(std::vector<ActionPtr> a) {
  return std::make_unique<Spawn>(std::move(a));
}
ActionPtr repeat(ActionPtr a, unsigned times) {
  return std::make_unique<Repeat>(std::move(a), times);
}
ActionPtr repeatForever(ActionPtr a) {
  return std::make_unique<Repeat>(std::move(a), Repeat::kForever);
}

}  // namespace pw
