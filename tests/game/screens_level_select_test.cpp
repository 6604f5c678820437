// Level selection: creation calls, the lock table for several stored flag sets, the way out of a
// tap on an open icon, a level that is not there yet, and the back key.
#include <set>

#include "app/entry.h"
#include "engine/assets/image_cache.h"
#include "screens/level_screen.h"
#include "tests/game/screens_fixture.h"

namespace pwtest {
namespace {

class LevelSelect : public ScreenTest {
 protected:
  level_screen* open(const std::set<int>& flags) {
    for (int k : flags) pw::Settings::instance().setBool("level" + std::to_string(k), true);
    clearEvents();
    if (!run("level_screen")) return nullptr;
    return runningLayer<level_screen>();
  }
  // Taps the middle of icon k's box, making sure no other icon's box is under the finger.
  void tapIcon(level_screen* s, int k) {
    const pw::Rect box = s->level_icons[k - 1]->boundingBox();
    const pw::Vec2 p(box.midX(), box.midY());
    for (int j = 1; j <= level_screen::kLevels; ++j)
      if (j != k) {
        ASSERT_FALSE(s->level_icons[j - 1]->boundingBox().containsPoint(p)) << j;
      }
    tap(p.x, p.y);
  }
  size_t tapSounds() {
    return findEvents(
               "effect",
               [](const Event& e) { return e.op == "play" && e.name == "coloring_selected.mp3"; })
        .size();
  }
};

TEST_F(LevelSelect, CreationAdsMusicAndNoWrites) {
  level_screen* s = open({});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(adCalls(),
            (std::vector<std::string>{"showIconAd", "rectangleBannerHide", "bannerAdTop"}));
  // The icon ad is shrunk to nothing at the bottom-left corner.
  EXPECT_EQ(RecordingBridge::ints(bridge().callsOf("showIconAd").at(0)),
            (std::vector<int>{0, 768, 0, 0}));
  // The effects stop and the menu music starts again from the top.
  std::vector<std::string> audio;
  for (const auto& e : log().events)
    if (e.kind == "effect" || e.kind == "music")
      audio.push_back(e.kind + " " + e.op + " " + e.name);
  EXPECT_EQ(audio,
            (std::vector<std::string>{"effect stop_all ", "music pause ",
                                      "music play background2_2final.mp3", "music resume "}));
  EXPECT_EQ(findEvents("music").at(1).loop, true);
  // Every slot from 2 to 7 is the one settings store; no flag is set, and the store is written
  // once on entry, not once for each slot.
  for (int k = 2; k <= 7; ++k) EXPECT_EQ(Level_[k], &pw::Settings::instance()) << k;
  EXPECT_TRUE(findEvents("setting", [](const Event& e) { return e.op == "set"; }).empty());
  EXPECT_EQ(findEvents("setting", [](const Event& e) { return e.op == "flush"; }).size(), 1u);
}

// Which levels are open for a set of stored flags; each flag stands on its own.
struct LockCase {
  const char* name;
  std::set<int> flags;
  std::set<int> open;
};
class LevelLocks : public LevelSelect, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LevelLocks, GreyPicturesCoverTheLockedLevels) {
  level_screen* s = open(GetParam().flags);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->level_locks[0], nullptr);
  for (int k = 1; k <= level_screen::kLevels; ++k) {
    EXPECT_TRUE(s->level_icons[k - 1]->isVisible()) << k;
    if (k >= 2) {
      EXPECT_EQ(s->level_locks[k - 1]->isVisible(), !GetParam().open.count(k)) << "level " << k;
    }
  }
}

TEST_P(LevelLocks, OnlyOpenIconsReact) {
  PW_REQUIRE_ASSETS();
  level_screen* s = open(GetParam().flags);
  ASSERT_NE(s, nullptr);
  for (int k = 1; k <= level_screen::kLevels; ++k) {
    const size_t before = tapSounds();
    tapIcon(s, k);
    EXPECT_EQ(tapSounds() - before, GetParam().open.count(k)) << "level " << k;
    // Stop the way out before it leaves: this test only asks who reacts.
    s->stopAllActions();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Flags, LevelLocks,
    ::testing::Values(LockCase{"none", {}, {1}}, LockCase{"only4", {4}, {1, 4}},
                      LockCase{"two_and_seven", {2, 7}, {1, 2, 7}},
                      LockCase{"all", {2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

// A tap sparkles and sounds at once; the interstitial and the level come 0.5 s later.
TEST_F(LevelSelect, OpenIconLeavesHalfASecondAfterTheTap) {
  PW_REQUIRE_ASSETS();
  level_screen* s = open({});
  ASSERT_NE(s, nullptr);
  stepTo(1);
  clearEvents();
  const double tapped = now();
  tapIcon(s, 1);
  EXPECT_EQ(tapSounds(), 1u);
  ASSERT_NE(s->tap_sparkle, nullptr);
  EXPECT_EQ(s->tap_sparkle->position(), pw::Vec2(161, 507));
  EXPECT_FLOAT_EQ(s->tap_sparkle->duration(), 0.5f);
  EXPECT_TRUE(adCalls().empty());

  const double shown = timeWhen([&] { return adTime("interstitialAd") >= 0; }, tapped + 2);
  EXPECT_NEAR(shown, tapped + 0.5, kOneFrame + 1e-9);
  // The interstitial first; then level 1 opens with the walk home, or, while that level is not
  // there yet, nothing changes.
  EXPECT_EQ(adCalls().front(), "interstitialAd");
  stepFrames(1);
  const std::string scene = runningClass();
  if (scene == "level_screen") {
    EXPECT_EQ(pebblewick_create_scene("home_outside_view"), nullptr);
  } else {
    EXPECT_EQ(scene, "home_outside_view");
    auto made = findEvents("scene");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].time, adTime("interstitialAd"));
  }
}

// The level's pictures are decoded and uploaded while the tap's sparkle plays, so that its first
// scene opens without a freeze: the tap starts their preparation (where a window draws).
TEST_F(LevelSelect, ATapPreparesTheLevelsFirstScene) {
  PW_REQUIRE_ASSETS();
  level_screen* s = open({2, 3, 4, 5, 6, 7});
  ASSERT_NE(s, nullptr);
  pw::ImageCache& cache = pw::ImageCache::instance();
  const PreparingPictures preparing;
  const char* firstScenes[] = {"home_outside_view", "room_cleaning_view", "doctor_view",
                               "cycle_view",        "Home_work_view",     "robot_view",
                               "play_area_view"};
  for (int k = 1; k <= level_screen::kLevels; ++k) {
    const std::vector<std::string> pictures = pebblewick_scene_pictures(firstScenes[k - 1]);
    ASSERT_FALSE(pictures.empty()) << k;
    tapIcon(s, k);
    for (const std::string& picture : pictures)
      EXPECT_TRUE(cache.isPrepared(picture)) << "level " << k << ": " << picture;
    s->stopAllActions();
  }
}

// Icons whose boxes overlap are not told apart: a tap in the overlap starts the way out of each
// open one, and only of the open ones. The pack's icons stand apart, so here the icons of levels
// 2 (open) and 3 (locked) are put over level 1's.
TEST_F(LevelSelect, ATapWhereOpenIconsOverlapStartsEach) {
  PW_REQUIRE_ASSETS();
  level_screen* s = open({2});
  ASSERT_NE(s, nullptr);
  s->level_icons[1]->setPosition(s->level_icons[0]->position());
  s->level_icons[2]->setPosition(s->level_icons[0]->position());
  const pw::Rect box = s->level_icons[0]->boundingBox();
  clearEvents();
  tap(box.midX(), box.midY());
  EXPECT_EQ(tapSounds(), 2u);
  step(0.5 + kOneFrame);
  EXPECT_EQ(bridge().callsOf("interstitialAd").size(), 2u);
}

TEST_F(LevelSelect, ALevelThatIsNotThereOnlyShowsTheInterstitial) {
  level_screen* s = open({});
  ASSERT_NE(s, nullptr);
  clearEvents();
  for (int n : {0, 8, -1}) s->scene_change(n);
  stepFrames(1);
  EXPECT_EQ(adCalls().size(), 3u);
  EXPECT_EQ(bridge().callsOf("interstitialAd").size(), 3u);
  EXPECT_EQ(runningClass(), "level_screen");
}

TEST_F(LevelSelect, BackKeyReturnsToTheMainMenu) {
  ASSERT_NE(open({}), nullptr);
  stepTo(1);
  keyBack();
  stepFrames(1);
  EXPECT_EQ(runningClass(), "main_screen");
}

}  // namespace
}  // namespace pwtest
