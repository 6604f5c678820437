// The between-level loading screen: its timeline, the percent label, the finish with its ad calls
// and the next level, and the more-games button that counts where it is while it slides in.
#include <memory>
#include <string>

#include "engine/render/gl_renderer.h"
#include "screens/Loading_AD.h"
#include "tests/game/screens_fixture.h"

namespace pwtest {
namespace {

class LoadingScreen : public ScreenTest {
 protected:
  void start(int finished) {
    next_level = finished;
    clearEvents();
    ASSERT_TRUE(run("Loading_AD"));
    loading = runningLayer<Loading_AD>();
    ASSERT_NE(loading, nullptr);
  }
  std::string text() const { return loading->percent_label->string(); }
  Loading_AD* loading = nullptr;
};

TEST_F(LoadingScreen, CreationAdsAndIconWithoutBanner) {
  bridge().answers["isIconLoaded"] = "YES";  // and no banner: height 0
  start(1);
  EXPECT_EQ(adCalls(),
            (std::vector<std::string>{"hideBanner", "showRectangleBanner", "showIconAd"}));
  EXPECT_EQ(RecordingBridge::ints(bridge().callsOf("showRectangleBanner").at(0)),
            std::vector<int>{4});
  EXPECT_NE(loading->m.icon_ad_frame, nullptr);
  EXPECT_EQ(StoreiconadX, 77);
  EXPECT_EQ(StoreiconadY, 99);
  // No banner fit, no purge, no sound.
  EXPECT_EQ(loading->scaleY(), 1);
  EXPECT_TRUE(findEvents("effect").empty());
  EXPECT_TRUE(findEvents("music").empty());
}

TEST_F(LoadingScreen, TimelineHoldsToTheFrame) {
  start(0);
  Loading_AD* s = loading;
  EXPECT_EQ(text(), "0%");
  const struct {
    double at;
    const char* what;
    std::function<bool()> reached;
  } moments[] = {
      {0.5, "the bar frame starts its swing",
       [s] { return s->loading_bar_back->positionX() != -512; }},
      {1.0, "the bar frame is in place",
       [s] {
         return s->loading_bar_back->numberOfRunningActions() == 0 &&
                s->loading_bar_back->position() == pw::Vec2(512, 65);
       }},
      {1.0, "the caption shows", [s] { return s->loading_caption->isVisible(); }},
      {1.0, "the figure shows", [s] { return s->loading_animation->isVisible(); }},
      {1.0, "the more-games button has slid in",
       [s] {
         return s->m.more_games_button->numberOfRunningActions() == 0 &&
                s->m.more_games_button->position() == pw::Vec2(920, 540);
       }},
      {2.1, "one percent", [s] { return s->percent_label->string() == "  1%"; }},
      {2.2, "two percent", [s] { return s->percent_label->string() == "  2%"; }},
      {3.0, "ten percent", [s] { return s->percent_label->string() == " 10%"; }},
      {7.0, "half the bar is shown, its left half",
       [s] {
         const pw::Rect r = s->loading_bar->revealedRect();
         const pw::Size full = s->loading_bar->sprite()->contentSize();
         return s->percent_label->string() == " 50%" &&
                r == pw::Rect(0, 0, full.width / 2, full.height);
       }},
      {12.0, "full", [s] { return s->percent_label->string() == "100%"; }},
      {12.1, "the finish", [this] { return adTime("interstitialAd") >= 0; }},
  };
  for (const auto& m : moments)
    EXPECT_NEAR(timeWhen(m.reached, 20), m.at, kOneFrame + 1e-9) << m.what;
}

TEST_F(LoadingScreen, LabelTextsAtTheStatedTimes) {
  start(0);
  const struct {
    double at;
    const char* text;
  } rows[] = {{0, "0%"},     {2.1 - kOneFrame, "0%"}, {2.1, "  1%"},
              {2.2, "  2%"}, {11.9, " 99%"},          {12, "100%"},
              {13, "100%"}};
  for (const auto& r : rows) {
    stepTo(r.at);
    EXPECT_EQ(text(), r.text) << "at " << r.at << " s";
  }
  EXPECT_FLOAT_EQ(loading->loading_bar->percentage(), 100);
}

// The screen shows the rectangle banner, a 300 x 250 medium rectangle in the bottom-right corner:
// the percentage is read in full beside it, on the bar and inside its frame.
TEST_F(LoadingScreen, PercentageStaysClearOfTheBannerAndInsideTheFrame) {
  PW_REQUIRE_ASSETS();
  start(0);
  const pw::Rect banner(1024 - 300, 0, 300, 250);
  for (double at : {2.5, 12.0}) {
    stepTo(at);
    const pw::Rect label = loading->percent_label->boundingBox();
    const pw::Rect frame = loading->loading_bar_back->boundingBox();
    SCOPED_TRACE(text());
    ASSERT_GT(label.size.width, 0);
    EXPECT_FALSE(label.intersectsRect(banner));
    EXPECT_GT(label.minX(), frame.minX() + 8);
    EXPECT_LT(label.maxX(), frame.maxX() - 8);
    EXPECT_GT(label.minY(), frame.minY() + 8);
    EXPECT_LT(label.maxY(), frame.maxY() - 8);
  }
}

TEST_F(LoadingScreen, FigureRunsThroughThirtyFramesEveryThreeSeconds) {
  start(0);
  const struct {
    double at;
    const char* image;
  } rows[] = {{0.05, "loading-1.png"},  {0.15, "loading-2.png"}, {1.55, "loading-16.png"},
              {2.95, "loading-30.png"}, {3.05, "loading-1.png"}, {4.55, "loading-16.png"}};
  for (const auto& r : rows) {
    stepTo(r.at);
    EXPECT_EQ(loading->loading_animation->imageName(), r.image) << "at " << r.at << " s";
  }
}

// Drawn as a window draws it, the figure's pictures keep their textures through the whole cycle:
// coming round again, a frame is neither decoded nor uploaded anew.
TEST_F(LoadingScreen, FigureFramesKeepTheirTexturesFromCycleToCycle) {
  start(0);
  std::string error;
  auto gl = pw::HeadlessGl::create(64, 48, &error);
  if (!gl) GTEST_SKIP() << "no headless GL, textures are not checked: " << error;
  auto drawFrame = [&] {
    gl->makeCurrent();
    gl->renderer().beginFrame(pw::Size(64, 48), pw::Size(1024, 768));
    pw::Director::instance().drawScene(gl->renderer());
    gl->renderer().endFrame();
  };
  stepTo(1.05);
  drawFrame();
  const std::weak_ptr<pw::Image> first = loading->loading_animation->image();
  ASSERT_TRUE(first.lock() && first.lock()->gpu) << "the figure is drawn";
  for (int i = 0; i < 170; ++i) {
    stepFrames(1);
    drawFrame();
  }
  ASSERT_NE(loading->loading_animation->image(), first.lock()) << "the figure moved on";
  const pw::ImagePtr again = first.lock();
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->gpu) << "the frame shown 2.8 s ago lost its texture";
}

// The finish for every value of next_level: the ads in order, then the next level if it is there;
// a value with no level leaves the screen standing at 100 percent.
struct FinishCase {
  int finished;
  const char* next;  // null: no level for this value
};
class LoadingFinish : public LoadingScreen, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(LoadingFinish, AdsInOrderThenTheNextLevel) {
  start(GetParam().finished);
  stepTo(12.1 - kOneFrame);
  EXPECT_EQ(runningClass(), "Loading_AD");
  clearEvents();
  stepTo(12.1);
  std::vector<std::string> ads = adCalls();
  ASSERT_GE(ads.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(ads.begin(), ads.begin() + 3),
            (std::vector<std::string>{"rectangleBannerHide", "interstitialAd", "bannerAdTop"}));

  const bool exists = GetParam().next && runningClass() == GetParam().next;
  if (!exists) {
    // Either the value has no level, or that level is not built yet: nothing more happens.
    EXPECT_EQ(runningClass(), "Loading_AD");
    EXPECT_EQ(ads.size(), 3u);
    clearEvents();
    stepTo(14);
    EXPECT_TRUE(adCalls().empty());
    EXPECT_EQ(text(), "100%");
    if (GetParam().next) {
      EXPECT_EQ(pebblewick_create_scene(GetParam().next), nullptr);
    }
  }
}
INSTANTIATE_TEST_SUITE_P(
    NextLevel, LoadingFinish,
    ::testing::Values(FinishCase{1, "room_cleaning_view"}, FinishCase{2, "doctor_view"},
                      FinishCase{3, "cycle_view"}, FinishCase{4, "Home_work_view"},
                      FinishCase{5, "robot_view"}, FinishCase{6, "play_area_view"},
                      FinishCase{0, nullptr}, FinishCase{7, nullptr}, FinishCase{-3, nullptr}));

// The button counts where it is at the moment of the tap, also while it slides.
TEST_F(LoadingScreen, MoreGamesCountsWhereItIsWhileSliding) {
  PW_REQUIRE_ASSETS();
  start(0);
  stepTo(0.1);
  ASSERT_FALSE(loading->m.more_games_button->boundingBox().containsPoint({920, 540}));
  clearEvents();
  tap(920, 540);
  EXPECT_TRUE(adCalls().empty());
  stepTo(0.3);
  tapNode(loading->m.more_games_button);
  EXPECT_EQ(adCalls(), std::vector<std::string>{"moreApps"});
  EXPECT_TRUE(findEvents("effect").empty());
}

TEST_F(LoadingScreen, BackKeyDoesNothing) {
  start(1);
  stepTo(5);
  keyBack();
  stepFrames(1);
  EXPECT_EQ(runningClass(), "Loading_AD");
  EXPECT_FALSE(pw::Director::instance().hasEnded());
}

}  // namespace
}  // namespace pwtest
