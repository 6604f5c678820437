// The exit popup over a probe level: what opening it does, that it swallows touches, and Yes,
// No and More acting at the press.
#include <gtest/gtest.h>

#include "ads/Exit_PopUp_Ad_View.h"
#include "app/globals.h"
#include "app/kit.h"
#include "engine/particles/particle_system.h"
#include "engine/text/label.h"
#include "tests/game/kit_probe.h"
#include "tests/game/scene_harness.h"

namespace pwtest {
namespace {

class ExitPopupTest : public SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    bridge().answers["isIconLoaded"] = "YES";
    bridge().answers["bannerHeight"] = "50";
    level_ = kit_probe::runAs("bath_room_view");
    level_->setName("bath_room_view");  // a level with an icon-ad slot, as No looks it up
    stepFrames(2);
  }
  // Opens the popup with the back key and forgets what happened before.
  Exit_PopUp_Ad_View* open() {
    clearEvents();
    keyBack();
    Exit_PopUp_Ad_View* p = popup();
    if (p) {
      // Without the asset pack the pictures are empty; give the widgets their sizes by hand.
      ensureSize(p->exit_dimmer, 1024, 768);
      for (auto* b : {p->yes_button, p->no_button, p->more_button}) ensureSize(b, 150, 100);
    }
    return p;
  }
  static void ensureSize(pw::Node* n, float w, float h) {
    if (n && n->contentSize().width == 0) n->setContentSize(pw::Size(w, h));
  }
  Exit_PopUp_Ad_View* popup() const {
    Exit_PopUp_Ad_View* last = nullptr;
    for (auto* c : level_->children())
      if (auto* p = dynamic_cast<Exit_PopUp_Ad_View*>(c)) last = p;
    return last;
  }
  // The ops (ad: method names) of one kind, up to the first scene that starts being made.
  std::vector<std::string> ops(const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& e : log().events) {
      if (e.kind == "scene" && e.name != "Exit_PopUp_Ad_View") break;
      if (e.kind == kind) out.push_back(e.kind == "ad" ? e.name : e.op);
    }
    return out;
  }
  std::vector<int> lastIconAdArgs() {
    auto calls = bridge().callsOf("showIconAd");
    return calls.empty() ? std::vector<int>{} : RecordingBridge::ints(calls.back());
  }

  kit_probe* level_ = nullptr;
};

using Ops = std::vector<std::string>;

TEST_F(ExitPopupTest, BackKeyPausesTheLevelAndSwapsTheBannerForARectangle) {
  Exit_PopUp_Ad_View* p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(open_check, 1);
  EXPECT_EQ(p->localZOrder(), 100);
  EXPECT_TRUE(pw::Director::instance().isPaused());
  EXPECT_EQ(ops("music"), Ops{"pause"});
  EXPECT_EQ(ops("effect"), Ops{"pause_all"});
  EXPECT_EQ(ops("ad"), (Ops{"showIconAd", "hideBanner", "showRectangleBanner"}));
  EXPECT_EQ(lastIconAdArgs(), (std::vector<int>{0, 768, 0, 0}));
  EXPECT_EQ(RecordingBridge::ints(bridge().callsOf("showRectangleBanner")[0]), std::vector<int>{4});

  // The back key while it is open does nothing at all.
  clearEvents();
  keyBack();
  EXPECT_EQ(level_->popups(), 1);
  EXPECT_TRUE(log().events.empty());
}

TEST_F(ExitPopupTest, TheLevelGetsNoTouchesWhileItIsOpen) {
  open();
  tap(300, 300);
  tap(984, 573);  // not even its own level button
  EXPECT_EQ(level_->touchesBegan, 0);
  EXPECT_EQ(level_->popups(), 1);
}

TEST_F(ExitPopupTest, YesLeavesForLevelSelectionAtThePress) {
  Exit_PopUp_Ad_View* p = open();
  clearEvents();
  down(907, 618);  // pressed and held: no release
  EXPECT_EQ(ops("ad"), (Ops{"bannerAdTop", "rectangleBannerHide"}));
  EXPECT_EQ(ops("effect"), Ops{"pause_all"});
  EXPECT_TRUE(ops("music").empty());  // level selection restarts it
  EXPECT_EQ(ops("director"), Ops{"resume"});
  EXPECT_FALSE(pw::Director::instance().isPaused());
  EXPECT_EQ(open_check, 0);
  EXPECT_TRUE(p->children().empty());
  stepFrames(1);
  if (kit::hasScene("level_screen")) {
    EXPECT_EQ(runningClass(), "level_screen");
  }
}

TEST_F(ExitPopupTest, NoResumesTheLevelAndPutsTheIconAdBack) {
  open();
  clearEvents();
  tap(907, 487);
  EXPECT_EQ(open_check, 0);
  EXPECT_FALSE(pw::Director::instance().isPaused());
  EXPECT_EQ(ops("music"), Ops{"resume"});
  EXPECT_EQ(ops("effect"), Ops{"resume_all"});
  Ops ads;
  for (const auto& e : findEvents("ad", [](const Event& e) { return e.op.back() == 'V'; }))
    ads.push_back(e.name);
  EXPECT_EQ(ads, (Ops{"rectangleBannerHide", "bannerAdTop", "showIconAd"}));
  // (72, 680 - 680 x 50 / 768) as a 100 x 100 icon: 22 px from the left, 82 from the top.
  EXPECT_EQ(lastIconAdArgs(), (std::vector<int>{22, 82, 100, 100}));
  // The closed popup leaves the level with its listeners, and no longer catches touches.
  EXPECT_EQ(level_->popups(), 0);
  EXPECT_EQ(popup(), nullptr);
  tap(300, 300);
  EXPECT_EQ(level_->touchesBegan, 1);
  // A later back key opens a fresh popup.
  keyBack();
  EXPECT_EQ(level_->popups(), 1);
  EXPECT_NE(popup(), nullptr);
  EXPECT_EQ(open_check, 1);
}

// The popup shows the rectangle banner, a 300 x 250 medium rectangle in the bottom-right corner:
// the whole question is read beside it, inside the window.
TEST_F(ExitPopupTest, QuestionStaysClearOfTheRectangleBanner) {
  PW_REQUIRE_ASSETS();
  Exit_PopUp_Ad_View* p = open();
  ASSERT_NE(p, nullptr);
  const pw::Rect question = p->exit_message->boundingBox();
  ASSERT_GT(question.size.width, 600);  // both lines, at a size a parent reads at arm's length
  EXPECT_FALSE(question.intersectsRect(pw::Rect(1024 - 300, 0, 300, 250)));
  EXPECT_GE(question.minX(), 0);
  EXPECT_GE(question.minY(), 0);
}

// Closing with No again and again leaves nothing behind: no nodes, no listeners.
TEST_F(ExitPopupTest, OpenAndCloseCyclesDoNotGrow) {
  auto cycle = [&] {
    open();
    tap(907, 487);
    stepFrames(1);
  };
  cycle();
  const int64_t nodes = pw::Ref::liveCount();
  const size_t listeners = pw::Director::instance().eventDispatcher().listenerCount();
  for (int i = 0; i < 50; ++i) cycle();
  EXPECT_EQ(pw::Ref::liveCount(), nodes);
  EXPECT_EQ(pw::Director::instance().eventDispatcher().listenerCount(), listeners);
  EXPECT_EQ(level_->popups(), 0);
}

TEST_F(ExitPopupTest, NoWithABannerTallerThanTheScreenPutsTheIconAtTheBottomEdge) {
  // The SDK's height counts as the screen's (768): the icon's centre is on the bottom edge.
  for (const char* banner : {"4000000", "2147483647"}) {
    SCOPED_TRACE(banner);
    bridge().answers["bannerHeight"] = banner;
    open();
    tap(907, 487);
    EXPECT_EQ(lastIconAdArgs(), (std::vector<int>{22, 718, 100, 100}));
  }
}

TEST_F(ExitPopupTest, NoWithoutAnIconAdStillResumesAndLeavesTheIconHidden) {
  bridge().answers["isIconLoaded"] = "NO";
  open();
  bridge().calls.clear();
  tap(907, 487);
  EXPECT_TRUE(bridge().callsOf("showIconAd").empty());
  EXPECT_EQ(bridge().callsOf("bannerAdTop").size(), 1u);
  EXPECT_FALSE(pw::Director::instance().isPaused());
}

TEST_F(ExitPopupTest, NoInALevelWithoutAnIconAdSlotLeavesTheIconHidden) {
  // The homework level has no slot: the icon the scene before stored must not come back there.
  level_->setName("Home_work_view");
  StoreiconadX = StoreiconadY = 0;
  open();
  bridge().calls.clear();
  tap(907, 487);
  EXPECT_TRUE(bridge().callsOf("showIconAd").empty());
  EXPECT_EQ(bridge().callsOf("bannerAdTop").size(), 1u);
}

TEST_F(ExitPopupTest, APopupOpenedAsItsLevelIsReplacedLeavesTheAdsToTheNextScene) {
  // The next scene is made (its ad calls made) in this frame; the popup goes with the level at
  // the end of it, so its rectangle banner would stay over the next scene.
  if (!kit::hasScene("level_screen")) GTEST_SKIP() << "no level selection";
  kit::goTo("level_screen");
  bridge().calls.clear();
  ASSERT_NE(open(), nullptr);
  EXPECT_TRUE(bridge().callsOf("showRectangleBanner").empty());
  EXPECT_TRUE(bridge().callsOf("hideBanner").empty());
  stepFrames(1);
  EXPECT_EQ(runningClass(), "level_screen");
}

TEST_F(ExitPopupTest, MoreOpensTheMoreAppsPageAndThePopupStays) {
  open();
  clearEvents();
  down(907, 357);
  EXPECT_EQ(ops("ad"), Ops{"moreApps"});
  EXPECT_EQ(open_check, 1);
  up(907, 357);
  EXPECT_EQ(ops("ad"), Ops{"moreApps"});  // the release does nothing more
}

}  // namespace
}  // namespace pwtest
