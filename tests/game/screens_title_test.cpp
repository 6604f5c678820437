// The title screen: the card-flip, the bottom-up fill, the buttons' slide and what play and more
// games do.
#include "screens/lodingscreen.h"
#include "tests/game/screens_fixture.h"

namespace pwtest {
namespace {

class TitleScreen : public ScreenTest {
 protected:
  // The base set-up comes first because run() needs its harness. A fatal assertion here makes the
  // test framework skip the test body, so the tests use title without checking it for null.
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_TRUE(run("lodingscreen"));
    title = runningLayer<lodingscreen>();
    ASSERT_NE(title, nullptr);
  }
  // Not owned here: it points at the layer of the running scene, so don't use it after a tap that
  // has led on to main_screen.
  lodingscreen* title = nullptr;
};

TEST_F(TitleScreen, TimelineHoldsToTheFrame) {
  lodingscreen* s = title;
  // Rows must stay in time order, since each search goes on from where the last one stopped. The
  // two "open" rows share one condition and are told apart only by the "shut" row between them.
  const struct {
    double at;
    const char* what;
    std::function<bool()> reached;
  } moments[] = {
      {1.0, "the card starts to open", [s] { return s->title_logo->scaleX() > 0; }},
      {1.5, "the card is open", [s] { return s->title_logo->scaleX() >= 0.999f; }},
      {2.0, "the card is shut", [s] { return s->title_logo->scaleX() <= 0.001f; }},
      {2.5, "the card is open again", [s] { return s->title_logo->scaleX() >= 0.999f; }},
      {2.6, "the first fill tick shows the picture",
       [s] { return s->loading_picture->isVisible() && s->loading_picture->percentage() == 2; }},
      {5.0, "half the picture is shown, its lower half",
       [s] {
         // The fill gains 2 percent every 0.1 s from 2.5 s on: 25 ticks give 50 percent at 5.0 s,
         // and 50 ticks give 100 at 7.5 s. The y axis points up, so a rectangle from 0 to half the
         // height is the lower half.
         const pw::Rect r = s->loading_picture->revealedRect();
         const pw::Size full = s->loading_picture->sprite()->contentSize();
         return r == pw::Rect(0, 0, full.width, full.height / 2);
       }},
      {7.5, "the picture is full", [s] { return s->loading_picture->percentage() == 100; }},
      {7.6, "the buttons start up", [s] { return s->play_button->positionY() > -200; }},
      {8.6, "the buttons are in place",
       [s] {
         // Requiring that no action is left running means the slide has ended, not merely passed
         // through its target.
         return s->play_button->numberOfRunningActions() == 0 &&
                s->play_button->position() == pw::Vec2(674, 136) &&
                s->m.more_games_button->position() == pw::Vec2(900, 136);
       }},
  };
  for (const auto& m : moments)
    EXPECT_NEAR(timeWhen(m.reached, 20), m.at, kOneFrame + 1e-9) << m.what;
  // The card turns about its vertical axis only; the fill has stopped.
  EXPECT_EQ(title->title_logo->scaleY(), 1);
  EXPECT_FALSE(title->isScheduled<&lodingscreen::progress_done>());
}

// A tap where the play button ends up, at several moments: inert until the button has come up.
struct PlayTap {
  double at;
  bool leadsOn;
};
class TitlePlaySpot : public TitleScreen, public ::testing::WithParamInterface<PlayTap> {};

TEST_P(TitlePlaySpot, LeadsOnOnlyOnceTheButtonIsThere) {
  PW_REQUIRE_ASSETS();
  stepTo(GetParam().at);
  // Drops the events logged up to now, so that what follows comes from the tap alone.
  clearEvents();
  tap(674, 136);
  if (!GetParam().leadsOn) {
    EXPECT_EQ(runningClass(), "lodingscreen");
    EXPECT_TRUE(adCalls().empty());
    return;
  }
  EXPECT_EQ(runningClass(), "main_screen");
  // The alert ad and the sound come before the main menu is made.
  const std::vector<std::string> order = soundsAdsAndScenes();
  // Guards the begin() + 3 below. Only the first three entries are compared, because main_screen
  // makes ad calls of its own on creation.
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(
      std::vector<std::string>(order.begin(), order.begin() + 3),
      (std::vector<std::string>{"ShowAlertAD", "particals sound 2_FINAL.mp3", "main_screen"}));
}
// At 7.55 s the picture is already full but the buttons only set off at 7.6 s; 8.7 s is just after
// they arrive at 8.6 s.
INSTANTIATE_TEST_SUITE_P(Moments, TitlePlaySpot,
                         ::testing::Values(PlayTap{0.5, false}, PlayTap{5.0, false},
                                           PlayTap{7.55, false}, PlayTap{8.7, true}));

TEST_F(TitleScreen, PlayLeadsOnWithoutAnAlertAd) {
  PW_REQUIRE_ASSETS();
  // Makes the bridge behave as if it had no such method; the failed call must not hold up the
  // scene change.
  bridge().missing.insert("ShowAlertAD");
  stepTo(9);
  tap(674, 136);
  EXPECT_EQ(runningClass(), "main_screen");
}

TEST_F(TitleScreen, MoreGamesAsksForTheMoreAppsPage) {
  PW_REQUIRE_ASSETS();
  stepTo(9);
  clearEvents();
  tapNode(title->m.more_games_button);
  EXPECT_EQ(soundsAdsAndScenes(),
            (std::vector<std::string>{"particals sound 2_FINAL.mp3", "moreApps"}));
  EXPECT_EQ(runningClass(), "lodingscreen");
}

TEST_F(TitleScreen, BackKeyDoesNothing) {
  stepTo(9);
  keyBack();
  stepFrames(1);
  EXPECT_EQ(runningClass(), "lodingscreen");
  EXPECT_FALSE(pw::Director::instance().hasEnded());
}

}  // namespace
}  // namespace pwtest
