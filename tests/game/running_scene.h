// What the scene tests ask of the director: the running scene's layer by class, and a bare
// window with no design resolution.
#pragma once

#include <memory>

#include "app/globals.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"

namespace pwtest {

// The running scene's layer as its class, or null when no scene or another class is running.
template <class T>
T* runningLayer() {
  pw::Scene* s = pw::Director::instance().runningScene();
  if (!s) return nullptr;
  for (pw::Node* child : s->children())
    if (auto* layer = dynamic_cast<T*>(child)) return layer;
  return nullptr;
}

// A window of w x h pixels with no design resolution, so the scenes see w x h themselves: on
// one that is not 4:3 a picture placed or scaled by the wrong factor shows.
inline void bareWindow(float w, float h) {
  pw::Director::instance().setView(std::make_unique<pw::View>("test", pw::Size(w, h)));
  Device_Resosultion_Height = h;
}

}  // namespace pwtest
