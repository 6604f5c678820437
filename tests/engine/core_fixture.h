// A running scene on a 1024 x 768 view, driven frame by frame at 1/60 s, for the engine's own
// tests. Every test starts from a reset director, so nothing leaks from one test to the next.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/director.h"
#include "engine/scene/scene.h"

namespace pw::testing {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director& d = Director::instance();
    d.reset();
    auto view = std::make_unique<View>("test", Size(1024, 768));
    view->setDesignResolution(Size(1024, 768));
    d.setView(std::move(view));
    scene = Scene::create();
    d.runWithScene(scene);
    d.tick(0);  // takes the first scene's creation reference out of the pool
  }
  void TearDown() override { Director::instance().reset(); }

  static Director& director() { return Director::instance(); }
  // Runs n frames of exactly 1/60 s.
  static void frames(int n) {
    for (int i = 0; i < n; ++i) Director::instance().tick(1.0 / 60);
  }
  // A plain node added to the running scene.
  Node* addNode(Vec2 pos = {}, Size size = {}) {
    Node* n = Node::create();
    n->setPosition(pos);
    n->setContentSize(size);
    scene->addChild(n);
    return n;
  }

  Scene* scene = nullptr;
};

}  // namespace pw::testing
