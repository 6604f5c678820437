// What the level tests share: the running scene's layer by class, waiting on a condition with the
// fixed clock, the times of sound and scene events since a mark, so a timeline can be checked to
// the frame, the sounds a touch plays, touches along a line, a level's task machine noted step by
// step (StepTest), and the wide window the layout tests use (WideWindowTest).
// Every stated time of a level is a whole number of 1/60 s frames after its mark, and the engine
// ends what is due in the frame whose tick reaches it, so each step must come in exactly that
// frame: not one before, not one after.
#pragma once

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/assets/assets.h"
#include "engine/assets/png_decode.h"
#include "engine/core/director.h"
#include "tests/game/layout_rows.h"
#include "tests/game/running_scene.h"
#include "tests/game/scene_harness.h"

namespace leveltest {

class LevelTest : public pwtest::SceneHarness {
 protected:
  static constexpr double kOneFrame = 1.0 / 60;
  // Two times in the same frame differ only by the clock's rounding.
  static constexpr double kSameFrame = 1e-6;

  // The log stamps an event with the game time at the start of the frame that makes it. A touch
  // or a test's own call between frames is stamped with the time it came (0 after a mark set
  // then); what is due `at` > 0 seconds later comes in the tick that reaches it, which started
  // one frame before.
  static double stamped(double at) { return at > 0 ? at - kOneFrame : at; }

  // Runs a scene and returns its layer; the game time of its creation is the mark.
  template <class T>
  T* start(const std::string& className) {
    if (!run(className)) return nullptr;
    mark();
    return pwtest::runningLayer<T>();
  }

  // A fresh scene in place of the running one, for a table of cases that each play from the
  // start: the change comes with the next frame, the mark is the new scene's creation and the
  // event log starts afresh.
  template <class T>
  T* restart(const std::string& className) {
    if (!run(className)) return nullptr;
    mark();
    stepFrames(1);
    clearEvents();
    return pwtest::runningLayer<T>();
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

  // Opens the exit popup over the scene by the back key, then by the level button, each after
  // `every` seconds more of play; with it open 300 frames go by, `whileOpen` (told how it was
  // opened) checks what must not have moved, then No closes it. `paused` gets the seconds it
  // was open in all.
  void openExitPopupBothWays(double every, const std::function<void(const char* how)>& whileOpen,
                             double& paused) {
    const struct {
      const char* how;
      std::function<void()> open;
    } ways[] = {{"back key", [&] { keyBack(); }}, {"level button", [&] { tap(51, 43); }}};
    paused = 0;
    for (const auto& way : ways) {
      stepTo(sinceMark() + every);
      const double opened = sinceMark();
      way.open();
      ASSERT_EQ(open_check, 1) << way.how;
      stepFrames(300);
      whileOpen(way.how);
      down(907, 487);  // No
      up(907, 487);
      EXPECT_EQ(open_check, 0) << way.how;
      paused += sinceMark() - opened;
    }
  }

  // The effect files played while `call` runs, in order, each as `label` names it (by default
  // its file).
  std::vector<std::string> playsOf(
      const std::function<void()>& call,
      const std::function<std::string(const pwtest::Event&)>& label = {}) {
    const size_t from = log().events.size();
    call();
    std::vector<std::string> out;
    for (size_t i = from; i < log().events.size(); ++i) {
      const pwtest::Event& e = log().events[i];
      if (e.kind != "effect" || e.op != "play") continue;
      out.push_back(label ? label(e) : e.name);
    }
    return out;
  }
  // Praise clips stand as "praise" in sound lists.
  static bool isPraise(const std::string& clip) {
    static const std::set<std::string> praise = {"wonderful.mp3", "fantastic.mp3", "beautyful.mp3",
                                                 "awesome.mp3",   "amezing.mp3",   "perfect.mp3",
                                                 "welldone.mp3"};
    return praise.count(clip) > 0;
  }
  // The effects `call` plays, in order ("name loop" for looping ones, "praise" for praise). The
  // call must not run a frame.
  std::vector<std::string> playedBy(const std::function<void()>& call) {
    return playsOf(call, [](const pwtest::Event& e) {
      return isPraise(e.name) ? "praise" : e.name + (e.loop == true ? " loop" : "");
    });
  }

  // A node's place as a design point (the test window is 1024 x 768).
  static pw::Vec2 at(const pw::Node* n) { return n->position(); }

  // Where the hint hand's fingertip lies, as a design point, at `scale` (its own scale when 0):
  // the middle of the rightmost column of at least half-opaque pixels of its picture, which
  // points right before the hand is turned (clockwise by its rotation). A child puts a finger
  // there.
  static pw::Vec2 fingertip(const pw::Sprite* hand, float scale = 0) {
    const std::optional<std::string> file = pw::Assets::find(hand->imageName());
    pw::PngPixels px;
    std::string error;
    if (!file || !pw::decodePng(*file, px, &error)) {
      ADD_FAILURE() << "the hand's picture " << hand->imageName() << ": " << error;
      return hand->position();
    }
    auto opaque = [&](int x, int y) { return px.rgba[(y * px.width + x) * 4 + 3] >= 128; };
    for (int x = px.width - 1; x >= 0; --x) {
      double rows = 0, sum = 0;
      for (int y = 0; y < px.height; ++y)
        if (opaque(x, y)) rows += 1, sum += y;
      if (rows == 0) continue;
      // From the picture's centre, in points with y up.
      const double dx = x + 0.5 - px.width / 2.0, dy = px.height / 2.0 - (sum / rows + 0.5);
      const double s = scale > 0 ? scale : hand->scale();
      const double a = hand->rotation() * std::acos(-1.0) / 180;
      const pw::Vec2 p = hand->position();
      return {static_cast<float>(p.x + s * (dx * std::cos(a) + dy * std::sin(a))),
              static_cast<float>(p.y + s * (dy * std::cos(a) - dx * std::sin(a)))};
    }
    ADD_FAILURE() << "the hand's picture has no opaque pixel";
    return hand->position();
  }
  void tapAt(pw::Vec2 p) { tap(p.x, p.y); }
  // Down at `from` (touch `id`), `moves` even moves along the line to `to`, each after
  // `framesApart` frames, then up there unless `lift` is false.
  void slide(pw::Vec2 from, pw::Vec2 to, int moves, bool lift = true, int id = 1,
             int framesApart = 0) {
    down(from.x, from.y, id);
    for (int i = 1; i <= moves; ++i) {
      stepFrames(framesApart);
      const float t = static_cast<float>(i) / static_cast<float>(moves);
      move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, id);
    }
    if (lift) up(to.x, to.y, id);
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

// A level's scene started on the fixed clock: `scene` is its layer (the test is skipped without
// the asset pack).
template <class View>
class SceneTest : public LevelTest {
 protected:
  explicit SceneTest(const char* className) : className_(className) {}

  View* scene = nullptr;

  void SetUp() override {
    LevelTest::SetUp();
    if (!haveAssets()) return;
    scene = start<View>(className_);
    ASSERT_TRUE(scene);
  }

 private:
  const char* className_;
};

// A level whose scene keeps its task machine in an int member (`step` by default): every value
// its step took, in order (noted after each frame and each touch), and touches noted the same
// way.
template <class View, int View::*Step = &View::step>
class StepTest : public SceneTest<View> {
 protected:
  using SceneTest<View>::SceneTest;
  using SceneTest<View>::scene;

  std::vector<int> steps;  // every value the step took, in order
  pw::Vec2 pressed;        // where the last touch went down

  void SetUp() override {
    SceneTest<View>::SetUp();
    if (scene) note();
  }

  void note() {
    if (steps.empty() || steps.back() != scene->*Step) steps.push_back(scene->*Step);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      this->stepFrames(1);
      note();
    }
  }
  void wait(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
  bool reach(int step, double seconds = 30) {
    return this->until(
        [&] {
          note();
          return scene->*Step == step;
        },
        seconds);
  }
  void press(pw::Vec2 p) {
    this->down(p.x, p.y);
    pressed = p;
    note();
  }
  void drag(pw::Vec2 p) {
    this->move(p.x, p.y);
    note();
  }
  void release(pw::Vec2 p) {
    this->up(p.x, p.y);
    note();
  }
  void tapAt(pw::Vec2 p) {
    press(p);
    frames(1);
    release(p);
  }
  // A task of the level: the step that opens it and the touches that do it.
  struct Task {
    int opens;
    std::function<void()> play;
  };
  // Plays the tasks in order from where the scene is until the step is `target`. A task is done
  // (left out) once the step is past its own, unless the step is still `opening` (the one before
  // the first task), or when `done` says so.
  void playTasks(std::span<const Task> tasks, int opening, int target,
                 const std::function<bool(const Task&)>& done = {}) {
    for (const Task& task : tasks) {
      if (scene->*Step != opening && task.opens < scene->*Step) continue;
      if (done && done(task)) continue;
      ASSERT_TRUE(reach(task.opens)) << "step " << task.opens << " never came";
      if (task.opens == target) return;
      task.play();
      if (scene->*Step == target) return;
    }
    ASSERT_TRUE(reach(target));
  }

  // Moves that stay on one spot, `d` either side of it (+d on odd moves): each is a counted move.
  void rub(pw::Vec2 p, int moves, float d = 1) {
    for (int i = 0; i < moves; ++i) drag({p.x + (i % 2 ? d : -d), p.y});
  }
};

// The layouts on a window that is neither 4:3 nor the design size (2048 x 768: x 2, y 1, uniform
// 1.5), where a node placed by the wrong factor or scaled by u where it should not be (or the
// other way round) shows. No design resolution: the scenes see 2048 x 768 themselves. The icon ad
// is loaded beside a 50-pixel banner, so each scene makes its icon-ad frame.
inline constexpr float kWideW = 2048, kWideH = 768;
class WideWindowTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    pwtest::bareWindow(kWideW, kWideH);
    bridge().answers["isIconLoaded"] = "YES";
    bridge().answers["bannerHeight"] = "50";
  }
};

}  // namespace leveltest
