// One-frame races between a scene change and whatever pauses the game for a popup: the exit
// popup's Yes or a level's next button pressed in the same frame as the back key or the level
// button, and input that piles up in the background. The new scene must always run, and nothing
// the popup paused may stay paused.
#include <gtest/gtest.h>

#include <functional>

#include "app/globals.h"
#include "app/kit.h"
#include "engine/actions/action.h"
#include "tests/game/kit_probe.h"
#include "tests/game/scene_harness.h"

namespace pwtest {
namespace {

class PopupRaceTest : public SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    level_ = kit_probe::runAs("bath_room_view");
    stepFrames(2);
    ASSERT_NE(level_->m.next_button, nullptr);
    level_->m.next_button->setVisible(true);
    // Without the asset pack the pictures are empty; give the buttons their sizes by hand.
    for (pw::Node* n : {static_cast<pw::Node*>(level_->m.next_button),
                        static_cast<pw::Node*>(level_->m.level_button)})
      if (n && n->contentSize().width == 0) n->setContentSize(pw::Size(100, 100));
  }
  // Opens the exit popup and gives its widgets sizes when the pictures are missing.
  void openPopup() {
    keyBack();
    for (auto* c : level_->children()) {
      if (c->localZOrder() != kit::kExitPopupZ) continue;
      for (auto* w : c->children())
        if (w->contentSize().width == 0) w->setContentSize(pw::Size(1024, 768));
    }
  }
  pw::Vec2 at(pw::Node* n) const { return n->position(); }

  kit_probe* level_ = nullptr;
};

TEST_F(PopupRaceTest, TheNextSceneAlwaysRuns) {
  struct Case {
    const char* name;
    std::function<void()> frame;  // what happens in the one frame
    const char* next;             // the scene that must run after it
  };
  const Case cases[] = {
      {"Yes and the back key",
       [this] {
         openPopup();
         stepFrames(1);
         down(907, 618);
         keyBack();
       },
       "level_screen"},
      {"the next button and the back key",
       [this] {
         pw::Vec2 p = at(level_->m.next_button);
         down(p.x, p.y);
         keyBack();
       },
       "Loading_AD"},
      {"the next button and the level button",
       [this] {
         pw::Vec2 p = at(level_->m.next_button);
         down(p.x, p.y, 1);
         pw::Vec2 l = at(level_->m.level_button);
         down(l.x, l.y, 2);
       },
       "Loading_AD"},
      {"input from the background, delivered in the frame it comes back",
       [this] {
         pw::Director::instance().stopAnimation();
         pw::Vec2 p = at(level_->m.next_button);
         down(p.x, p.y);
         keyBack();
         pw::Director::instance().startAnimation();
       },
       "Loading_AD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.frame();
    stepFrames(2);
    EXPECT_EQ(runningClass(), c.next);
    EXPECT_FALSE(pw::Director::instance().isPaused());
    EXPECT_EQ(open_check, 0);
    // The new scene's own actions advance.
    pw::Node* probe = pw::Node::create();
    pw::Director::instance().runningScene()->addChild(probe);
    probe->runAction(pw::moveTo(0.5f, {100, 0}));
    stepFrames(40);
    EXPECT_EQ(probe->position(), pw::Vec2(100, 0));
  }
}

}  // namespace
}  // namespace pwtest
