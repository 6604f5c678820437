// Which of the kit's creation steps each front-end screen takes, with a 50-pixel banner loaded and
// an icon ad ready, so that every step that is taken shows: the ad calls on creation in order,
// the banner fit (the main menu and level selection only), and the icon-ad slot (the main menu
// and the loading screen; the loading screen without the banner-height test, level selection
// and the title, which have none, only shrink the icon away).
#include "engine/scene/sprite.h"
#include "tests/game/screens_fixture.h"

namespace pwtest {
namespace {

struct StepsCase {
  const char* screen;
  std::vector<std::string> ads;  // void ad calls on creation, in order
  bool fitted;
  std::vector<int> icon;  // the showIconAd arguments, when it is called
  bool frame;
  pw::Vec2 stored;  // StoreiconadX, StoreiconadY
};

class ScreenKitSteps : public ScreenTest, public ::testing::WithParamInterface<StepsCase> {};

TEST_P(ScreenKitSteps, TakenAsTheScreenSays) {
  const StepsCase& c = GetParam();
  bridge().answers["bannerHeight"] = "50";
  bridge().answers["isIconLoaded"] = "YES";
  clearEvents();
  ASSERT_TRUE(run(c.screen));
  EXPECT_EQ(adCalls(), c.ads);
  std::vector<std::vector<int>> shown, once;
  for (const auto& call : bridge().callsOf("showIconAd"))
    shown.push_back(RecordingBridge::ints(call));
  if (!c.icon.empty()) once.push_back(c.icon);
  EXPECT_EQ(shown, once);
  EXPECT_EQ(pw::Vec2(StoreiconadX, StoreiconadY), c.stored);

  pw::Layer* layer = nullptr;
  for (pw::Node* child : pw::Director::instance().runningScene()->children())
    if ((layer = dynamic_cast<pw::Layer*>(child))) break;
  ASSERT_NE(layer, nullptr);
  bool hasFrame = false;
  for (pw::Node* child : layer->children())
    if (auto* s = dynamic_cast<pw::Sprite*>(child)) hasFrame |= s->imageName() == "Frame_.png";
  EXPECT_EQ(hasFrame, c.frame);

  // A fitted layer stands on its bottom edge and ends below the banner: 50 of 768 pixels less.
  stepTo(2.5);
  EXPECT_FLOAT_EQ(layer->scaleY(), c.fitted ? 1 - 50.0f / 768 : 1);
  EXPECT_EQ(layer->scaleX(), 1);
  if (c.fitted) {
    EXPECT_EQ(layer->anchorPoint(), pw::Vec2(0.5f, 0));
  }
}

// The icon point (77, 99) drawn 50 * 99 / 768 points lower after the fit: its 100 x 100 box
// has its top-left corner at (27, 625) in window pixels.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenKitSteps,
    ::testing::Values(
        StepsCase{"lodingscreen", {"showIconAd"}, false, {0, 768, 0, 0}, false, {0, 0}},
        StepsCase{"main_screen",
                  {"rectangleBannerHide", "bannerAdTop", "showIconAd"},
                  true,
                  {27, 625, 100, 100},
                  true,
                  {77, 99}},
        StepsCase{"level_screen",
                  {"showIconAd", "rectangleBannerHide", "bannerAdTop"},
                  true,
                  {0, 768, 0, 0},
                  false,
                  {0, 0}},
        StepsCase{"Loading_AD",
                  {"hideBanner", "showRectangleBanner", "showIconAd"},
                  false,
                  {27, 625, 100, 100},
                  true,
                  {77, 99}}),
    [](const auto& info) { return std::string(info.param.screen); });

}  // namespace
}  // namespace pwtest
