#include "engine/runner/scene_tracker.h"

#include "engine/core/director.h"
#include "engine/scene/scene.h"

namespace pw::runner {

SceneTracker::SceneTracker() {
  Observers::add(this);
}
SceneTracker::~SceneTracker() {
  Observers::remove(this);
}

std::string SceneTracker::current() {
  Scene* s = Director::instance().runningScene();
  if (!s) return {};
  if (!s->name().empty()) return s->name();
  // Node ids are never reused, so a new scene is noticed even at a freed scene's address.
  if (s->id() != sceneId_) {
    sceneId_ = s->id();
    current_ = announced_;
  }
  return current_;
}

}  // namespace pw::runner
