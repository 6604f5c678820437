// The check that no ad covers a control: which nodes count as controls, when they count (in their
// place, not under a popup that takes every touch) and how much overlap is a fault.
#include "platform/desktop/ad_overlap.h"

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "platform/desktop/ad_standin.h"

namespace desktop {
namespace {

using pw::Director;

class AdOverlapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director& d = Director::instance();
    d.reset();
    auto view = std::make_unique<pw::View>("test", pw::Size(1024, 768));
    view->setDesignResolution(pw::Size(1024, 768));
    d.setView(std::move(view));
    scene = pw::Scene::create();
    layer = pw::Layer::create();
    scene->addChild(layer);
    d.runWithScene(scene);
    d.tick(0);
    // The icon ad over design x 0 to 100, y 0 to 100 (window pixels from the top left).
    ads.callStaticVoid(AdStandin::kBridgeClass, "showIconAd", "(IIII)V", {0, 668, 100, 100});
  }
  void TearDown() override { Director::instance().reset(); }

  // A sprite of a picture, w x h, its box from (x, y).
  pw::Sprite* sprite(pw::Node* parent, const char* picture, float x, float y, float w = 60,
                     float h = 60) {
    pw::Sprite* s = pw::Sprite::create(picture);
    s->setContentSize(pw::Size(w, h));
    s->setAnchorPoint({0, 0});
    s->setPosition(x, y);
    parent->addChild(s);
    return s;
  }
  // What two checks in a row find: a control counts once it stayed where it was.
  size_t found() {
    watch.check(ads);
    return watch.check(ads).size();
  }

  AdStandin ads{AdStandinConfig{50, 0, true, 0}};
  AdOverlapWatch watch;
  pw::Scene* scene = nullptr;
  pw::Layer* layer = nullptr;
};

TEST_F(AdOverlapTest, WhatCountsAsAControl) {
  struct Case {
    const char* picture;
    float x, y;
    bool covered;
  };
  const Case cases[] = {
      {"level-btn.png", 40, 40, true},
      {"Loading_Screen_More_Games_Button.png", 40, 40, true},
      {"progress-bar-back.png", 40, 40, true},            // a meter
      {"bathview-bathroom-bg-piece.png", 40, 40, false},  // a picture, not a control
      {"progress-back-loading.png", 40, 40, false},       // the loading screen's bar
      {"level-btn.png", 100, 40, false},                  // touches the icon's edge only
      {"level-btn.png", 99.7f, 40, false},                // within the pixel rounding
      {"level-btn.png", 99, 40, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture << " at " << c.x);
    layer->removeAllChildren();
    sprite(layer, c.picture, c.x, c.y);
    EXPECT_EQ(found(), c.covered ? 1u : 0u);
  }
}

TEST_F(AdOverlapTest, AControlCountsInItsPlaceAndWhileItCanBeTouched) {
  pw::Sprite* button = sprite(layer, "level-btn.png", 40, 40);
  // On its way in: where it was at the check before is somewhere else.
  EXPECT_TRUE(watch.check(ads).empty());
  button->setPositionX(30);
  EXPECT_TRUE(watch.check(ads).empty());
  auto stopped = watch.check(ads);
  ASSERT_EQ(stopped.size(), 1u);
  EXPECT_EQ(stopped[0].ad, "icon ad");
  EXPECT_NE(describe(stopped[0]).find("level-btn.png"), std::string::npos);
  // Pulsing in place (its centre stays) still counts.
  button->setAnchorPoint({0.5f, 0.5f});
  button->setPosition(60, 70);
  watch.check(ads);
  button->setScale(1.2f);
  EXPECT_EQ(watch.check(ads).size(), 1u);
  // Hidden, or transparent: not there.
  button->setVisible(false);
  EXPECT_EQ(found(), 0u);
  button->setVisible(true);
  button->setOpacity(0);
  EXPECT_EQ(found(), 0u);
  button->setOpacity(255);

  // An open popup takes every touch: the level's button below it does not count, the popup's
  // own does. An emptied popup (closed with No) takes none.
  pw::Layer* popup = pw::Layer::create();
  popup->setName("Exit_PopUp_Ad_View");
  layer->addChild(popup, 100);
  sprite(popup, "backdrop.png", 0, 0, 1024, 768);  // half the screen or more: not a control
  EXPECT_EQ(found(), 0u);
  pw::Button* more = pw::Button::create("more-games-btn.png");
  more->setContentSize(pw::Size(60, 60));
  more->setAnchorPoint({0, 0});
  more->setPosition(20, 20);
  popup->addChild(more);
  ASSERT_EQ(found(), 1u);
  EXPECT_NE(describe(watch.check(ads)[0]).find("button more-games-btn.png"), std::string::npos);
  popup->removeAllChildren();
  EXPECT_EQ(found(), 1u);  // the level's button again
}

TEST_F(AdOverlapTest, EveryAdRectangleButTheFullWindowPages) {
  ads.callStaticVoid(AdStandin::kBridgeClass, "showIconAd", "(IIII)V", {0, 768, 0, 0});
  sprite(layer, "next-btn.png", 900, 20);    // under the rectangle banner
  sprite(layer, "play-btn.png", 400, 730);   // under the top banner
  sprite(layer, "color-btn.png", 400, 300);  // under the interstitial only
  EXPECT_EQ(found(), 0u);
  ads.callStaticVoid(AdStandin::kBridgeClass, "interstitialAd", "()V", {});
  ads.callStaticVoid(AdStandin::kBridgeClass, "moreApps", "()V", {});
  ads.callStaticVoid(AdStandin::kBridgeClass, "ShowAlertAD", "()V", {});
  EXPECT_EQ(found(), 0u);
  ads.callStaticVoid(AdStandin::kBridgeClass, "showRectangleBanner", "(I)V", {4});
  ads.callStaticVoid(AdStandin::kBridgeClass, "bannerAdTop", "()V", {});
  auto hits = (watch.check(ads), watch.check(ads));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].ad, "rectangle banner");  // over the next button, the first node
  EXPECT_EQ(hits[1].ad, "top banner");
}

}  // namespace
}  // namespace desktop
