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

void SceneTracker::refresh() {
  Scene* s = Director::instance().runningScene();
  // Node ids are never reused, so a new scene is noticed even at a freed scene's address.
  if (s && s->id() != sceneId_) {
    sceneId_ = s->id();
    current_ = announced_;
  }
}

void SceneTracker::onScene(const std::string& className) {
  // Whatever started running before this announcement belongs to the one before it.
  refresh();
  announced_ = className;
}

std::string SceneTracker::current() {
  Scene* s = Director::instance().runningScene();
  if (!s) return {};
  if (!s->name().empty()) return s->name();
  refresh();
  return current_;
}

}  // namespace pw::runner
