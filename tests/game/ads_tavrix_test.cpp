// The ad bridge: which platform method each operation calls, how answers are read, and the
// icon rectangle in window pixels.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "app/Tavrix.h"
#include "tests/game/scene_harness.h"

namespace pwtest {
namespace {

// Checks what crosses the ad bridge in both directions: the method name, signature and integers
// going out, and the text coming back as a yes/no or a height. Answers and missing method names
// are set on the recording bridge before an operation runs, and the record is read afterwards.
// That state and the window size outlast a loop turn, so the loops reset what they depend on
// before the next case.
class TavrixTest : public SceneHarness {};

TEST_F(TavrixTest, EachOperationCallsItsMethodWithItsSignature) {
  struct Case {
    const char* op;
    std::function<void()> call;
    const char* method;
    const char* sig;
    std::vector<int> args;
  };
  // The icon rows show that the caller passes a centre and the platform gets a left and top edge:
  // 512 - 50 = 462, and 768 - 384 - 50 = 334 because y is flipped. Hiding the icon has no platform
  // method of its own. It sends showIconAd an empty rectangle at the design origin, whose top is
  // the full window height, 768.
  const Case cases[] = {
      {"ShowAlertAD", [] { Tavrix::ShowAlertAD(); }, "ShowAlertAD", "()V", {}},
      {"isAlertADLoaded",
       [] { Tavrix::isAlertADLoaded(); },
       "isAlertLoaded",
       "()Ljava/lang/String;",
       {}},
      {"ShowIconAD", [] { Tavrix::ShowIconAD(); }, "IconAdShow", "()V", {}},
      {"isIconADLoaded",
       [] { Tavrix::isIconADLoaded(); },
       "isIconLoaded",
       "()Ljava/lang/String;",
       {}},
      {"getBannerHeight",
       [] { Tavrix::getBannerHeight(); },
       "bannerHeight",
       "()Ljava/lang/String;",
       {}},
      {"showMoreApps", [] { Tavrix::showMoreApps(); }, "moreApps", "()V", {}},
      {"showInterstitialAds", [] { Tavrix::showInterstitialAds(); }, "interstitialAd", "()V", {}},
      {"showBannerAdsTop", [] { Tavrix::showBannerAdsTop(); }, "bannerAdTop", "()V", {}},
      {"showBannerAdsBottom", [] { Tavrix::showBannerAdsBottom(); }, "bannerAdBottom", "()V", {}},
      {"hideBannerAds", [] { Tavrix::hideBannerAds(); }, "hideBanner", "()V", {}},
      {"showRectangleBanner",
       [] { Tavrix::showRectangleBanner(Tavrix::kRectangleBottomRight); },
       "showRectangleBanner",
       "(I)V",
       {4}},
      {"hideRectangleBanner",
       [] { Tavrix::hideRectangleBanner(); },
       "rectangleBannerHide",
       "()V",
       {}},
      {"showIconAd",
       [] { Tavrix::showIconAd(512, 384, 100, 100); },
       "showIconAd",
       "(IIII)V",
       {462, 334, 100, 100}},
      {"hideIconAd", [] { Tavrix::hideIconAd(); }, "showIconAd", "(IIII)V", {0, 768, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // Both records are emptied for each case, otherwise the counts of one below would include the
    // calls of earlier rows.
    bridge().calls.clear();
    clearEvents();
    c.call();
    // This has to be fatal, because the next line indexes the first recorded call.
    ASSERT_EQ(bridge().calls.size(), 1u);
    const auto& call = bridge().calls[0];
    EXPECT_EQ(call.cls, Tavrix::kBridgeClass);
    EXPECT_EQ(call.method, c.method);
    EXPECT_EQ(call.sig, c.sig);
    EXPECT_EQ(RecordingBridge::ints(call), c.args);
    EXPECT_EQ(call.args.size(), c.args.size());  // ints only
    ASSERT_EQ(findEvents("ad").size(), 1u);      // every call shows in the trace
  }
}

// The comparison takes the whole string, case included, so a trailing newline or space already
// means not loaded. A failed lookup reads as not loaded too.
TEST_F(TavrixTest, OnlyTheExactAnswerYesCountsAsLoaded) {
  struct Case {
    std::optional<std::string> answer;  // nothing: the lookup fails
    bool loaded;
  };
  const Case cases[] = {{"YES", true},   {"yes", false}, {"YES ", false}, {"YES\n", false},
                        {" YES", false}, {"", false},    {"NO", false},   {std::nullopt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.value_or("<no method>"));
    // Undoes a case that removed the methods; while they are listed as missing, an answer set here
    // would not be reached.
    bridge().missing.clear();
    if (c.answer) {
      bridge().answers["isIconLoaded"] = *c.answer;
      bridge().answers["isAlertLoaded"] = *c.answer;
    } else {
      bridge().missing = {"isIconLoaded", "isAlertLoaded"};
    }
    EXPECT_EQ(Tavrix::isIconADLoaded(), c.loaded);
    EXPECT_EQ(Tavrix::isAlertADLoaded(), c.loaded);
  }
}

// Leading white space is skipped, one sign is accepted, and digits are read up to the first other
// character, so "50.7" gives 50 and "-7x" gives -7. Numbers out of range stop at INT_MAX or
// INT_MIN instead of wrapping, and text without a leading number gives 0.
TEST_F(TavrixTest, BannerHeightReadsLikeAStreamReadsAnInt) {
  struct Case {
    std::optional<std::string> text;
    int height;
  };
  const Case cases[] = {
      {"50", 50},
      {" 50", 50},
      {"50.7", 50},
      {"  42", 42},
      {"\t\n7", 7},
      {"+8", 8},
      {"-7x", -7},
      {"99999999999", INT_MAX},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999", INT_MIN},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"x50", 0},
      {std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.value_or("<no method>"));
    bridge().missing.clear();
    if (c.text) {
      bridge().answers["bannerHeight"] = *c.text;
    } else {
      bridge().missing = {"bannerHeight"};
    }
    EXPECT_EQ(Tavrix::getBannerHeight(), c.height);
  }
}

// A missing platform method is not an error for the caller, but the attempt still leaves one
// event, with found set to false.
TEST_F(TavrixTest, VoidCallsWithoutTheMethodDoNothingAndAreTracedAsNotFound) {
  bridge().missing = {"moreApps"};
  Tavrix::showMoreApps();
  auto ads = findEvents("ad");
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_FALSE(ads[0].found);
}

// Each axis has its own factor, window size over 1024 x 768. In the first row both are 2: left is
// (77 - 50) x 2 = 54 and top is (768 - 99 - 50) x 2 = 1238. In the last row, at 1.5, left is (100
// - 16.65) x 1.5 = 125.025, cut to 125.
TEST_F(TavrixTest, IconRectangleIsWindowPixelsFromTheTopLeft) {
  struct Case {
    float winW, winH;
    float x, y, w, h;
    std::vector<int> expect;  // left, top, width, height
  };
  const Case cases[] = {
      {2048, 1536, 77, 99, 100, 100, {54, 1238, 200, 200}},
      {1024, 768, 77, 99, 100, 100, {27, 619, 100, 100}},
      {1920, 1080, 0, 0, 0, 0, {0, 1080, 0, 0}},  // what hideIconAd sends
      // Truncation toward zero: 1.5 x 33.3 = 49.95 px wide.
      {1536, 1152, 100, 200, 33.3f, 33.3f, {125, 827, 49, 49}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.winW << "x" << c.winH << " " << c.x << "," << c.y);
    setWindow(c.winW, c.winH);
    bridge().calls.clear();
    // A zero width marks the row that goes through hideIconAd, which takes no arguments, so that
    // row's numbers are not passed on.
    if (c.w == 0) {
      Tavrix::hideIconAd();
    } else {
      Tavrix::showIconAd(c.x, c.y, c.w, c.h);
    }
    ASSERT_EQ(bridge().calls.size(), 1u);
    EXPECT_EQ(RecordingBridge::ints(bridge().calls[0]), c.expect);
  }
}

}  // namespace
}  // namespace pwtest
