// What the level 1 tests share: the running scene's layer by class, waiting on a condition with
// the fixed clock, and the times of sound and scene events since a mark, so a timeline can be
// checked to the frame. Every stated time of level 1 is a whole number of 1/60 s frames after its
// mark, and the engine ends what is due in the frame whose tick reaches it, so each step must come
// in exactly that frame: not one before, not one after.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "tests/game/scene_harness.h"

namespace level1test {

class Level1Test : public pwtest::SceneHarness {
 protected:
  static constexpr double kOneFrame = 1.0 / 60;
  // Two times in the same frame differ only by the clock's rounding.
  static constexpr double kSameFrame = 1e-6;

  // The log stamps an event with the game time at the start of the frame that makes it. A touch
  // or a test's own call between frames is stamped with the time it came (0 after a mark set
  // then); what is due `at` > 0 seconds later comes in the tick that reaches it, which started
  // one frame before.
  static double stamped(double at) { return at > 0 ? at - kOneFrame : at; }

  // The layer of the running scene when it is a T, else null.
  template <class T>
  T* layer() const {
    pw::Scene* s = pw::Director::instance().runningScene();
    if (!s) return nullptr;
    for (pw::Node* child : s->children())
      if (auto* t = dynamic_cast<T*>(child)) return t;
    return nullptr;
  }

  // Runs a scene and returns its layer; the game time of its creation is the mark.
  template <class T>
  T* start(const std::string& className) {
    if (!run(className)) return nullptr;
    mark();
    return layer<T>();
  }

  void mark() { mark_ = pw::Director::instance().time(); }
  double sinceMark() const { return pw::Director::instance().time() - mark_; }
  // Steps to `seconds` after the mark (never backwards).
  void stepTo(double seconds) {
    while (sinceMark() + 1e-9 < seconds) stepFrames(1);
  }
  // Steps frames until pred holds; false if it never did within `seconds`.
  bool until(const std::function<bool()>& pred, double seconds = 30) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (pred()) return true;
      stepFrames(1);
    }
    return pred();
  }

  // Seconds after the mark of the first event of that kind, op and name at or after `from`
  // seconds after the mark; -1 when there is none.
  double eventTime(const std::string& kind, const std::string& op, const std::string& name,
                   double from = 0) {
    size_t index = 0;
    return findEvent(kind, op, name, from, index);
  }
  int countEvents(const std::string& kind, const std::string& op, const std::string& name) const {
    return static_cast<int>(findEvents(kind, [&](const pwtest::Event& e) {
                              return e.op == op && e.name == name;
                            }).size());
  }

  // One sound, setting or scene event expected at a time after the mark.
  struct Expected {
    double at;
    const char* kind;
    const char* op;
    const char* name;
  };
  // Every row happened, in the table's order (each after the event that met the row before),
  // each in the frame of its time.
  void expectTimeline(std::initializer_list<Expected> rows) {
    size_t index = 0;
    for (const Expected& row : rows) {
      const double at = findEvent(row.kind, row.op, row.name, 0, index);
      const std::string what = std::string(row.kind) + " " + row.op + " " + row.name;
      ASSERT_GE(at, 0) << what << " never happened (expected at " << row.at << " s)";
      EXPECT_NEAR(at, stamped(row.at), kSameFrame) << what;
      ++index;
    }
  }

  // What is due at `at` seconds after the mark has not happened in the frame before and has in
  // the frame of `at`. The clock must not be past `at` - one frame yet.
  void expectInFrame(double at, const std::function<bool()>& happened, const std::string& what) {
    stepTo(at - kOneFrame);
    EXPECT_FALSE(happened()) << what << " a frame before " << at << " s";
    stepTo(at);
    EXPECT_TRUE(happened()) << what << " at " << at << " s";
  }

  // The files of the effect events (plays, stops and the rest) that `call` makes, in order.
  std::vector<std::string> effectsOf(const std::function<void()>& call) {
    const size_t from = log().events.size();
    call();
    std::vector<std::string> out;
    for (size_t i = from; i < log().events.size(); ++i)
      if (log().events[i].kind == "effect") out.push_back(log().events[i].name);
    return out;
  }

  // A scene's `sound(n)`: the effects each number plays ({} for none).
  struct SoundCase {
    int n;
    std::vector<std::string> files;
  };
  void expectSounds(const std::function<void(int)>& sound, std::initializer_list<SoundCase> rows) {
    for (const SoundCase& row : rows)
      EXPECT_EQ(effectsOf([&] { sound(row.n); }), row.files) << "sound " << row.n;
  }

  // The first matching event at or after position `index` of the log and `from` seconds after
  // the mark; `index` is left on it.
  double findEvent(const std::string& kind, const std::string& op, const std::string& name,
                   double from, size_t& index) {
    const auto& events = log().events;
    for (; index < events.size(); ++index) {
      const pwtest::Event& e = events[index];
      const double t = e.time - mark_;
      if (e.kind == kind && t + 1e-9 >= from && (op.empty() || e.op == op) && e.name == name)
        return t;
    }
    return -1;
  }

  double mark_ = 0;
};

}  // namespace level1test
