#include "engine/core/director.h"

#include "engine/core/main_queue.h"
#include "engine/core/observer.h"
#include "engine/scene/scene.h"

namespace pw {

namespace {
ViewFactory g_viewFactory = nullptr;
constexpr uint64_t kNoFrame = UINT64_MAX;
}  // namespace

Director& Director::instance() {
  // Never destroyed: nodes released at exit still reach it from their destructors.
  static Director* d = new Director();
  return *d;
}

void Director::setViewFactory(ViewFactory f) {
  g_viewFactory = f;
}

std::unique_ptr<View> Director::createView(const std::string& name) {
  if (g_viewFactory) return g_viewFactory(name);
  return std::make_unique<View>(name, Size(1024, 768));
}

Size Director::winSize() const {
  return view_ ? view_->designSize() : Size();
}

Vec2 Director::convertToGL(Vec2 p) const {
  if (!view_) return p;
  return {p.x / view_->scaleX(), (view_->frameSize().height - p.y) / view_->scaleY()};
}

Vec2 Director::convertToUI(Vec2 p) const {
  if (!view_) return p;
  return {p.x * view_->scaleX(), view_->frameSize().height - p.y * view_->scaleY()};
}

void Director::tick(double dt) {
  // What other threads handed over (an audio device opened in the background) comes first.
  MainQueue::drain();
  actions_.setFrame(frame_);
  scheduler_.setFrame(frame_);
  if (frameHook_) frameHook_();
  if (!paused_) {
    actions_.update(dt);
    scheduler_.update(dt);
  }
  applyPendingScene();
  AutoreleasePool::instance().drain();
  ++frame_;
  time_ += dt;
  // Between ticks no frame is in progress: whatever input handlers start now advances fully in
  // the next tick, while what a frame's own callbacks start waits for the frame after.
  actions_.setFrame(kNoFrame);
  scheduler_.setFrame(kNoFrame);
}

void Director::drawScene(RenderContext& ctx) {
  if (running_) running_->visit(ctx, DrawState{});
  if (overlay_) overlay_(ctx);
}

void Director::runWithScene(Scene* s) {
  if (!running_) {
    running_ = s;
  } else {
    replaceScene(s);
  }
}

void Director::replaceScene(Scene* s) {
  pending_ = s;
}

void Director::applyPendingScene() {
  if (!pending_) return;
  // Swap first, then drop the old scene: its nodes' destructors may look at the running scene.
  RefPtr<Scene> old = running_;
  running_ = pending_;
  pending_.reset();
  old.reset();
  // A new scene always starts running: a pause belongs to the scene that asked for it (a popup
  // opened in the same frame as the change, or input that came in while in the background).
  if (paused_) resume();
}

void Director::pause() {
  paused_ = true;
  Observers::director("pause");
}

void Director::resume() {
  paused_ = false;
  Observers::director("resume");
}

void Director::stopAnimation() {
  animating_ = false;
  Observers::director("stop_animation");
}

void Director::startAnimation() {
  animating_ = true;
  Observers::director("start_animation");
}

void Director::end() {
  ended_ = true;
  Observers::director("end");
}

void Director::reset() {
  running_.reset();
  pending_.reset();
  AutoreleasePool::instance().drain();
  actions_.clear();
  scheduler_.clear();
  events_.clear();
  view_.reset();
  time_ = 0;
  frame_ = 0;
  paused_ = false;
  animating_ = true;
  ended_ = false;
  actions_.setFrame(kNoFrame);
  scheduler_.setFrame(kNoFrame);
}

}  // namespace pw
