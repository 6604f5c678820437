// The main menu: creation calls, the play button's jumping entry and its moving hit box, more
// games and the back key.
#include "screens/main_screen.h"
#include "tests/game/screens_fixture.h"

namespace pwtest {
namespace {

class MainMenu : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_TRUE(run("main_screen"));
    menu = runningLayer<main_screen>();
    ASSERT_NE(menu, nullptr);
  }
  main_screen* menu = nullptr;
};

TEST_F(MainMenu, CreationAdsAndMusicRestart) {
  // No banner yet, so the icon-ad slot shows no icon: it hides the one a scene before may have
  // left (showIconAd with a size of 0).
  EXPECT_EQ(adCalls(),
            (std::vector<std::string>{"rectangleBannerHide", "bannerAdTop", "showIconAd"}));
  EXPECT_EQ(findEvents("effect", [](const Event& e) { return e.op == "stop_all"; }).size(), 1u);
  EXPECT_EQ(StoreiconadX, 77);
  EXPECT_EQ(StoreiconadY, 99);

  auto plays = [this] {
    return findEvents("music", [](const Event& e) { return e.op == "play"; });
  };
  EXPECT_NEAR(timeWhen([&] { return !plays().empty(); }, 1), 0.2, kOneFrame + 1e-9);
  EXPECT_EQ(plays().at(0).name, "background2_2final.mp3");
  EXPECT_EQ(plays().at(0).loop, true);
}

TEST_F(MainMenu, PlayButtonJumpsAndSpinsIntoPlace) {
  pw::Sprite* play = menu->play_button;
  const struct {
    double at;
    const char* what;
    std::function<bool()> reached;
  } moments[] = {
      {1.0, "it sets off", [play] { return play->positionX() > -80; }},
      {5.0, "it lands in its place after four jumps and two turns",
       [play] { return play->position() == pw::Vec2(813, 101) && play->rotation() == 720; }},
  };
  for (const auto& m : moments)
    EXPECT_NEAR(timeWhen(m.reached, 10), m.at, kOneFrame + 1e-9) << m.what;
}

TEST_F(MainMenu, PlayButtonWaitsAndHopsOnItsWay) {
  stepTo(1.0 - kOneFrame);
  EXPECT_EQ(menu->play_button->position(), pw::Vec2(-80, 101));
  // Half-way through the first of its four jumps it is at its highest.
  stepTo(1.5);
  EXPECT_NEAR(menu->play_button->positionY(), 151, 0.5);
  // Between jumps it touches the ground.
  stepTo(3.0);
  EXPECT_NEAR(menu->play_button->positionY(), 101, 0.5);
}

// Play counts where the button is at the moment of the tap.
struct PlayTap {
  double at;
  bool atFinalPlace;  // else the button's box of the moment
  bool leadsOn;
};
class MainMenuPlay : public MainMenu, public ::testing::WithParamInterface<PlayTap> {};

TEST_P(MainMenuPlay, HitsTheButtonWhereItIs) {
  PW_REQUIRE_ASSETS();
  const PlayTap& c = GetParam();
  stepTo(c.at);
  clearEvents();
  if (c.atFinalPlace) {
    if (!c.leadsOn) {
      ASSERT_FALSE(menu->play_button->boundingBox().containsPoint({813, 101}));
    }
    tap(813, 101);
  } else {
    tapNode(menu->play_button);
  }
  EXPECT_EQ(runningClass(), c.leadsOn ? "level_screen" : "main_screen");
  auto sounds = findEvents("effect", [](const Event& e) { return e.op == "play"; });
  if (c.leadsOn) {
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front().name, "coloring_selected.mp3");
  } else {
    EXPECT_TRUE(sounds.empty());
  }
}
INSTANTIATE_TEST_SUITE_P(Moments, MainMenuPlay,
                         ::testing::Values(PlayTap{2.3, false, true},  // mid-jump
                                           PlayTap{3.7, false, true},  // mid-jump, turned
                                           PlayTap{2.3, true, false},  // its place, empty yet
                                           PlayTap{3.7, true, false},
                                           PlayTap{5.5, true, true}));  // arrived

TEST_F(MainMenu, MoreGamesAsksForTheMoreAppsPage) {
  PW_REQUIRE_ASSETS();
  clearEvents();
  tap(980, 43);
  EXPECT_EQ(soundsAdsAndScenes(), (std::vector<std::string>{"button_touch.mp3", "moreApps"}));
}

TEST_F(MainMenu, BackKeyEndsTheProgramAtOnce) {
  stepTo(1);
  keyBack();
  EXPECT_TRUE(pw::Director::instance().hasEnded());
  EXPECT_EQ(findEvents("director", [](const Event& e) { return e.op == "end"; }).size(), 1u);
  EXPECT_EQ(runningClass(), "main_screen");
  EXPECT_EQ(open_check, 0);
}

}  // namespace
}  // namespace pwtest
