// The desktop ad stand-in: its answers by class, method and signature, what it shows as game time
// passes, and the touches it keeps from the game.
#include "platform/desktop/ad_standin.h"

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/observer.h"
#include "engine/scene/scene.h"

namespace desktop {
namespace {

using pw::BridgeArg;
using pw::Director;
using pw::InputRouter;
using pw::Vec2;

class AdStandinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director& d = Director::instance();
    d.reset();
    InputRouter::reset();
    // The window has twice the design size, so a rectangle given in design units by mistake would
    // not match: a full-width banner must be 2048 wide, not 1024.
    auto view = std::make_unique<pw::View>("test", pw::Size(2048, 1536));
    view->setDesignResolution(pw::Size(1024, 768));
    d.setView(std::move(view));
    scene = pw::Scene::create();
    pw::TouchListener l;
    l.began = [this](pw::Touch&) {
      game.push_back("began");
      return true;
    };
    l.moved = [this](pw::Touch&) { game.push_back("moved"); };
    l.ended = [this](pw::Touch&) { game.push_back("ended"); };
    l.cancelled = [this](pw::Touch&) { game.push_back("cancelled"); };
    d.eventDispatcher().addTouchListener(scene, l);
    d.eventDispatcher().addKeyListener(scene, {[this](pw::KeyCode) { game.push_back("back"); }});
    d.runWithScene(scene);
    d.tick(0);
    ads.attach();
  }
  // The listeners capture this fixture, and the director and router outlive it, so both are reset
  // before the next test builds its own.
  void TearDown() override {
    Director::instance().reset();
    InputRouter::reset();
  }

  bool call(const std::string& method, const std::string& sig = "()V",
            std::vector<BridgeArg> args = {}) {
    return ads.callStaticVoid(AdStandin::kBridgeClass, method, sig, args);
  }
  // An empty optional means that the method was not found, which differs from a found method
  // answering "NO" or "0".
  std::optional<std::string> ask(const std::string& method) {
    return ads.callStaticString(AdStandin::kBridgeClass, method, "()Ljava/lang/String;");
  }
  // Game time moves only through these steps of 1/60 s: 120 frames make 2 s and 180 make 3 s, with
  // no real waiting.
  static void frames(int n) {
    for (int i = 0; i < n; ++i) Director::instance().tick(1.0 / 60);
  }
  // Takes window pixels. No frame is needed afterwards: the tests read the log right after a tap.
  static void tap(Vec2 px) {
    InputRouter::touchDown(px);
    InputRouter::touchUp(px);
  }

  // A banner 50 pixels high that loads after 2 s, an icon ad that is available, and an
  // interstitial that lasts 3 s.
  AdStandin ads{AdStandinConfig{50, 2, true, 3}};
  pw::Scene* scene = nullptr;
  std::vector<std::string> game;
};

TEST_F(AdStandinTest, AnswersOnlyTheBridgeClassMethodsWithTheirSignatures) {
  struct Case {
    const char* cls;
    const char* method;
    const char* sig;
    bool found;
  };
  // A method is found only when class, name and signature all match: showIconAd without its four
  // ints fails, and so does a name in the wrong case.
  const Case voids[] = {
      {AdStandin::kBridgeClass, "ShowAlertAD", "()V", true},
      {AdStandin::kBridgeClass, "IconAdShow", "()V", true},
      {AdStandin::kBridgeClass, "moreApps", "()V", true},
      {AdStandin::kBridgeClass, "interstitialAd", "()V", true},
      {AdStandin::kBridgeClass, "bannerAdTop", "()V", true},
      {AdStandin::kBridgeClass, "bannerAdBottom", "()V", true},
      {AdStandin::kBridgeClass, "hideBanner", "()V", true},
      {AdStandin::kBridgeClass, "showRectangleBanner", "(I)V", true},
      {AdStandin::kBridgeClass, "rectangleBannerHide", "()V", true},
      {AdStandin::kBridgeClass, "showIconAd", "(IIII)V", true},
      {AdStandin::kBridgeClass, "showIconAd", "()V", false},
      {AdStandin::kBridgeClass, "showRectangleBanner", "()V", false},
      {AdStandin::kBridgeClass, "hideIconAd", "()V", false},  // there is no hide method
      {AdStandin::kBridgeClass, "showalertad", "()V", false},
      {"org/other/AdBridge", "bannerAdTop", "()V", false},
  };
  for (const Case& c : voids) {
    // The arguments follow the signature, so a row fails only for its class, name or signature and
    // not for a wrong argument count.
    std::vector<BridgeArg> args;
    if (std::string(c.sig) == "(I)V") args = {4};
    if (std::string(c.sig) == "(IIII)V") args = {1, 2, 3, 4};
    EXPECT_EQ(ads.callStaticVoid(c.cls, c.method, c.sig, args), c.found) << c.method << c.sig;
  }
  EXPECT_EQ(ask("isAlertLoaded"), "YES");
  EXPECT_EQ(ask("isIconLoaded"), "YES");
  // The banner was asked for in the loop above, but no game time has passed, so its height is
  // still 0.
  EXPECT_EQ(ask("bannerHeight"), "0");
  EXPECT_EQ(ask("isInterstitialLoaded"), std::nullopt);
  // The height is handed over as a string; asking for it as an int finds no method.
  EXPECT_EQ(ads.callStaticString(AdStandin::kBridgeClass, "bannerHeight", "()I"), std::nullopt);
  EXPECT_EQ(ads.callStaticString("Other", "isAlertLoaded", "()Ljava/lang/String;"), std::nullopt);

  // This one is never attached: the answers come from its configuration and need no director
  // overlay.
  AdStandin noIcon(AdStandinConfig{50, 2, false, 3});
  EXPECT_EQ(
      noIcon.callStaticString(AdStandin::kBridgeClass, "isIconLoaded", "()Ljava/lang/String;"),
      "NO");
}

TEST_F(AdStandinTest, BannerLoadsAfterItsDelayInGameTime) {
  // A request made before the banner has loaded is remembered: nothing shows now, yet the banner
  // is up at frame 120 without a second call.
  call("bannerAdTop");
  EXPECT_FALSE(ads.topBanner());
  // Loaded from frame 120 (2 s after launch) on.
  frames(119 - static_cast<int>(Director::instance().frame()));
  // Subtracting frame() allows for the ticks already made in SetUp, so the check sits on frame
  // 119, the last one before loading.
  EXPECT_EQ(ask("bannerHeight"), "0");
  frames(1);
  EXPECT_EQ(ask("bannerHeight"), "50");
  EXPECT_EQ(ads.topBanner(), (PixelRect{0, 0, 2048, 50}));
  // Top and bottom exclude each other: the new request takes the top banner away. Being loaded, it
  // shows at once, at 1536 - 50 = 1486.
  call("bannerAdBottom");
  EXPECT_FALSE(ads.topBanner());
  EXPECT_EQ(ads.bottomBanner(), (PixelRect{0, 1486, 2048, 50}));
  call("hideBanner");
  EXPECT_FALSE(ads.bottomBanner());
  EXPECT_EQ(ask("bannerHeight"), "50");  // the loaded banner keeps its height while hidden
}

TEST_F(AdStandinTest, RectangleAndIconAdsGoWhereTheyAreTold) {
  call("showRectangleBanner", "(I)V", {4});
  EXPECT_EQ(ads.rectangleBanner(), (PixelRect{2048 - 300, 1536 - 250, 300, 250}));
  call("rectangleBannerHide");
  EXPECT_FALSE(ads.rectangleBanner());

  call("showIconAd", "(IIII)V", {54, 1238, 200, 200});
  EXPECT_EQ(ads.iconAd(), (PixelRect{54, 1238, 200, 200}));
  // With no hide method in the bridge, the icon ad is put away by giving it zero size at the
  // window's lower edge; it then counts as not shown.
  call("showIconAd", "(IIII)V", {0, 1536, 0, 0});
  EXPECT_FALSE(ads.iconAd());
  // The icon ad takes no touches: the game's slot under it still gets them.
  call("showIconAd", "(IIII)V", {0, 0, 400, 400});
  tap({100, 100});
  EXPECT_EQ(game, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(AdStandinTest, InterstitialKeepsTouchesUntilItsTimeIsUp) {
  call("interstitialAd");
  ASSERT_TRUE(ads.interstitialUp());
  // A touch belongs to whoever had it at its start. This one began under the interstitial, so even
  // its end, after the ad has gone, stays out of the log; only the next tap reaches the game.
  InputRouter::touchDown({500, 500});
  InputRouter::touchMove({600, 600});
  frames(180);  // the 3 s are over while the finger is still down
  EXPECT_FALSE(ads.interstitialUp());
  InputRouter::touchUp({600, 600});
  EXPECT_TRUE(game.empty());
  tap({500, 500});
  EXPECT_EQ(game, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(AdStandinTest, ATapClosesThePagesTheBackKeyToo) {
  call("moreApps");
  call("interstitialAd");
  tap({10, 10});  // closes the interstitial, drawn on top
  EXPECT_FALSE(ads.interstitialUp());
  EXPECT_TRUE(ads.moreAppsUp());
  // The back key closes an open page and goes no further; with no page left, the second press
  // reaches the game.
  InputRouter::keyReleased(pw::KeyCode::Back);
  EXPECT_FALSE(ads.moreAppsUp());
  EXPECT_TRUE(game.empty());
  InputRouter::keyReleased(pw::KeyCode::Back);
  EXPECT_EQ(game, (std::vector<std::string>{"back"}));
}

TEST_F(AdStandinTest, APageOpeningMidTouchCancelsTheGamesTouch) {
  InputRouter::touchDown({100, 100});
  call("moreApps");
  InputRouter::touchMove({120, 120});
  InputRouter::touchUp({120, 120});
  // The game had already seen the touch begin, so it gets a cancel in place of the move and the
  // end and is not left with an open touch.
  EXPECT_EQ(game, (std::vector<std::string>{"began", "cancelled"}));
  // The up of a touch that began under the game is not the tap that closes the page.
  EXPECT_TRUE(ads.moreAppsUp());
}

TEST_F(AdStandinTest, AlertGoesWithTheNextTouchWhichTheGameStillGets) {
  // Asked for during a touch (the title's play tap): that touch's end leaves it up.
  InputRouter::touchDown({1024, 768});
  call("ShowAlertAD");
  InputRouter::touchUp({1024, 768});
  // The tap lands 10 pixels inside the alert's own corner, to show that even a touch on the box
  // passes through. The log holds two pairs: the touch that asked for the alert and the one that
  // dismissed it.
  auto box = ads.alert();
  ASSERT_TRUE(box);
  tap({static_cast<float>(box->left + 10), static_cast<float>(box->top + 10)});
  EXPECT_FALSE(ads.alert());
  EXPECT_EQ(game, (std::vector<std::string>{"began", "ended", "began", "ended"}));
}

// As the ad's own activity pauses the game's on a phone: the director and the audio are paused
// while it is up, a scene that starts under it is held from its first frame, and all resumes
// when it goes (its time is up, or a tap closes it), unless the game was paused before.
TEST_F(AdStandinTest, TheInterstitialHoldsTheGameWhileItIsUp) {
  // What the audio is told.
  struct AudioOps : pw::EngineObserver {
    std::vector<std::string> ops;
    void onAudio(const pw::AudioEvent& e) override { ops.push_back(e.channel + " " + e.op); }
  } audio;
  pw::Observers::add(&audio);
  const std::vector<std::string> paused = {"music pause", "effect pause_all"};
  const std::vector<std::string> resumed = {"music resume", "effect resume_all"};
  Director& d = Director::instance();
  enum Ending { kTimeUp, kTapped, kPausedBefore };
  for (Ending ending : {kTimeUp, kTapped, kPausedBefore}) {
    SCOPED_TRACE(ending);
    if (ending == kPausedBefore) d.pause();
    audio.ops.clear();
    call("interstitialAd");
    const uint64_t asked = d.frame();
    // The level it opens is made at once, under the ad (a paused game stays on its scene).
    pw::Scene* running = ending == kPausedBefore ? d.runningScene() : pw::Scene::create();
    int ticks = 0;
    running->schedule(
        running, [&](float) { ++ticks; }, 0);
    if (ending != kPausedBefore) d.replaceScene(running);
    frames(2);
    EXPECT_TRUE(d.isPaused());
    EXPECT_EQ(std::vector<std::string>(audio.ops.begin(), audio.ops.begin() + 2), paused);
    frames(100);
    EXPECT_EQ(ticks, 0);
    if (ending == kTapped) {
      tap({500, 500});
    } else {
      frames(static_cast<int>(asked + 180 - d.frame()) - 1);
      EXPECT_TRUE(d.isPaused());
      EXPECT_EQ(ticks, 0);
    }
    audio.ops.clear();
    frames(2);
    EXPECT_FALSE(ads.interstitialUp());
    EXPECT_EQ(d.isPaused(), ending == kPausedBefore);
    EXPECT_EQ(ticks > 0, ending != kPausedBefore);
    EXPECT_EQ(audio.ops, ending == kPausedBefore ? std::vector<std::string>{} : resumed);
    running->unschedule(running);
    d.resume();
  }
  pw::Observers::remove(&audio);
}

TEST_F(AdStandinTest, NoInterstitialWhenItsTimeIsZero) {
  AdStandin none(AdStandinConfig{50, 2, true, 0});
  // The method still counts as found; a time of zero means that no interstitial comes up, not that
  // it stays without limit.
  EXPECT_TRUE(none.callStaticVoid(AdStandin::kBridgeClass, "interstitialAd", "()V", {}));
  EXPECT_FALSE(none.interstitialUp());
}

}  // namespace
}  // namespace desktop
