// The director runs the frame loop: it owns the running scene, the action manager, the timers
// and the input dispatcher, and maps the design resolution onto the window.
//
// One frame (tick): input for the frame has already been delivered; work other threads handed to
// the main thread runs (MainQueue); unless paused, actions and then timers advance by dt; a scene
// change asked for during the frame takes effect (the old scene and all its nodes are released);
// objects nobody kept are freed. Everything started during
// a frame first advances in the next one. Headless runs tick with exactly the frame interval, so
// game time is frames x 1/60 s and nothing reads the wall clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/actions/action_manager.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"
#include "engine/input/event_dispatcher.h"

namespace pw {

class Scene;
class RenderContext;

// The window the game draws into: its size in pixels and how the design space maps onto it.
class View {
 public:
  explicit View(std::string name, Size frame) : name_(std::move(name)), frame_(frame) {}
  virtual ~View() = default;
  const std::string& name() const { return name_; }
  Size frameSize() const { return frame_; }
  void setFrameSize(Size s) { frame_ = s; }
  // Exact fit: the design area is stretched over the whole window by independent factors.
  void setDesignResolution(Size design) { design_ = design; }
  bool hasDesignResolution() const { return design_.width > 0 && design_.height > 0; }
  Size designSize() const { return hasDesignResolution() ? design_ : frame_; }
  float scaleX() const { return hasDesignResolution() ? frame_.width / design_.width : 1.0f; }
  float scaleY() const { return hasDesignResolution() ? frame_.height / design_.height : 1.0f; }

 private:
  std::string name_;
  Size frame_;
  Size design_;
};

// How the platform makes a view when the application asks for one by name.
using ViewFactory = std::unique_ptr<View> (*)(const std::string& name);

class Director {
 public:
  static Director& instance();

  // ---- view
  void setView(std::unique_ptr<View> v) { view_ = std::move(v); }
  View* view() const { return view_.get(); }
  static void setViewFactory(ViewFactory f);
  static std::unique_ptr<View> createView(const std::string& name);
  // The window size: the frame size in pixels before a design resolution is set, the design size
  // after it.
  Size winSize() const;
  // Window pixels (origin top left) to design points (origin bottom left) and back.
  Vec2 convertToGL(Vec2 viewPoint) const;
  Vec2 convertToUI(Vec2 glPoint) const;
  void setDisplayStats(bool on) { displayStats_ = on; }
  bool displayStats() const { return displayStats_; }

  // ---- frame loop
  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double animationInterval() const { return interval_; }
  // One frame of dt seconds (see the comment at the top).
  void tick(double dt);
  void tick() { tick(interval_); }
  // Draws the running scene into ctx, then the overlay if one is set.
  void drawScene(RenderContext& ctx);
  // Drawn over the running scene, in design space, wherever the scene is drawn (window frames
  // and screenshots alike): the desktop ad stand-in shows its ads through it.
  void setOverlay(std::function<void(RenderContext&)> overlay) { overlay_ = std::move(overlay); }
  // Called at the start of every tick, before actions and timers: the platform's own work of a
  // frame (the desktop ad stand-in holds the game while its interstitial is up).
  void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }
  uint64_t frame() const { return frame_; }
  // Game seconds since start: the sum of every tick's dt.
  double time() const { return time_; }

  // ---- scenes
  void runWithScene(Scene* s);
  // Takes effect at the end of the current frame, after the code that asked for it has finished;
  // a paused director resumes then, so that the new scene runs.
  // (Scene changes are reported by the game's layer factories, when a class starts being made,
  // so that the calls of its creation step follow the report.)
  void replaceScene(Scene* s);
  Scene* runningScene() const { return running_.get(); }
  Scene* pendingScene() const { return pending_.get(); }

  // ---- state
  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  void stopAnimation();
  void startAnimation();
  bool isAnimating() const { return animating_; }
  void end();
  bool hasEnded() const { return ended_; }

  ActionManager& actionManager() { return actions_; }
  Scheduler& scheduler() { return scheduler_; }
  EventDispatcher& eventDispatcher() { return events_; }

  // Releases every scene and node and forgets all state (tests and a fresh launch use it).
  void reset();
  // After a reset: go on counting frames and game time from where they were (a relaunch within
  // one run keeps its trace in order).
  void continueClock(uint64_t frame, double time) {
    frame_ = frame;
    time_ = time;
  }

 private:
  Director() = default;
  void applyPendingScene();

  std::unique_ptr<View> view_;
  RefPtr<Scene> running_, pending_;
  ActionManager actions_;
  Scheduler scheduler_;
  EventDispatcher events_;
  double interval_ = 1.0 / 60;
  double time_ = 0;
  uint64_t frame_ = 0;
  bool paused_ = false, animating_ = true, ended_ = false, displayStats_ = false;
  std::function<void(RenderContext&)> overlay_;
  std::function<void()> frameHook_;
};

}  // namespace pw
