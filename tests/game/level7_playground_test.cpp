// The playground as a whole: what its creation does and does not do, the three builds played to
// the boy's entrance on the fixed clock, and a level that never finishes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/ui/progress_bar.h"
#include "tests/game/level7_fixture.h"

namespace level7test {
namespace {

TEST_F(PlaygroundTest, CreationShowsTheFirstPartAndLeavesTheSettingsAlone) {
  PW_REQUIRE_ASSETS();
  const std::vector<std::string> ads = bridge().methods();
  const std::vector<std::string> expected = {"rectangleBannerHide", "bannerAdTop"};
  EXPECT_NE(std::search(ads.begin(), ads.end(), expected.begin(), expected.end()), ads.end());
  EXPECT_TRUE(findEvents("setting").empty());
  // What the level before left playing goes on: no effects are stopped on creation.
  EXPECT_TRUE(
      findEvents("effect", [](const pwtest::Event& e) { return e.op == "stop_all"; }).empty());
  EXPECT_EQ(StoreiconadX, 941);
  EXPECT_EQ(StoreiconadY, 619);
  EXPECT_EQ(view->m.next_button, nullptr);
  expectInFrame(
      0.2, [&] { return countEvents("music", "play", "background2_2final.mp3") == 1; },
      "music restart");

  // Only piece 1 is on screen and pickable; the hand shows its way at 0.5 s a move.
  pw::Sprite* hand = view->m.pointer_hand;
  EXPECT_FLOAT_EQ(hand->rotation(), 30);
  EXPECT_FLOAT_EQ(hand->scale(), 0.6f);
  EXPECT_TRUE(view->swing_outlines[0]->isVisible());
  EXPECT_FALSE(view->swing_outlines[1]->isVisible());
  EXPECT_EQ(at(view->swing_parts[0]), (pw::Vec2{170, 340}));
  stepTo(0.5);
  EXPECT_EQ(at(hand), (pw::Vec2{306, 386}));
  EXPECT_FALSE(hand->isVisible());
  stepTo(0.6);
  EXPECT_EQ(at(hand), (pw::Vec2{112, 386}));
  EXPECT_TRUE(hand->isVisible());
}

// All three builds by touches, then the tent's finish and the boy's entrance to the frame, and
// the first popup: the level runs on without ever finishing.
TEST_F(PlaygroundTest, TheBuildsLeadToTheBoyAndTheFirstPopupWithoutAFinish) {
  PW_REQUIRE_ASSETS();
  next_level = 6;  // as the loading screen left it
  placeSwingParts();
  weldJoints();
  EXPECT_FLOAT_EQ(view->m.progress_bar->percentage(), 100);
  placeSlideParts();
  nailDown();
  ASSERT_TRUE(until([&] { return view->tent_outlines[0]->isVisible(); }));
  EXPECT_EQ(at(view->nail_1), (pw::Vec2{624, 417}));
  EXPECT_EQ(at(view->nail_2), (pw::Vec2{575, 204}));
  placeTentParts();
  place(Piece::kPillow);
  for (pw::Sprite* part : view->tent_parts) EXPECT_FLOAT_EQ(part->scale(), 1);
  place(Piece::kTree);
  // Timed from the move that put the tree in the tent.
  mark_ =
      findEvents("effect", [](const pwtest::Event& e) { return e.name == "coloring_selected.mp3"; })
          .back()
          .time;
  stepTo(13.1);
  expectTimeline({
      {5, "effect", "play", "Button_Pick_Up_Sound].mp3"},
      {10, "effect", "stop_all", ""},
      {10, "effect", "play", "pop_up_open.mp3"},
      {13, "effect", "play", "pop_up_close.mp3"},
  });
  EXPECT_EQ(view->tent_backdrop->opacity(), 255);
  EXPECT_EQ(at(view->walking_boy), (pw::Vec2{237, 490}));
  EXPECT_EQ(view->walking_boy->currentAnimation(), "cleaning-view-boy-brething");
  EXPECT_EQ(view->tent_dog->opacity(), 0);

  // The footsteps stop before the popup's sound, in the same frame.
  const auto stop = findEvents("effect", [](const pwtest::Event& e) { return e.op == "stop_all"; });
  const auto open = findEvents("effect", [](const pwtest::Event& e) {
    return e.op == "play" && e.name == "pop_up_open.mp3";
  });
  ASSERT_FALSE(stop.empty());
  ASSERT_FALSE(open.empty());
  EXPECT_EQ(stop.back().frame, open.back().frame);
  const auto& events = log().events;
  size_t stopAt = 0, openAt = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].kind != "effect") continue;
    if (events[i].op == "stop_all") stopAt = i;
    if (events[i].name == "pop_up_open.mp3") openAt = i;
  }
  EXPECT_LT(stopAt, openAt);

  pw::Sprite* ride = waitForRide();
  ASSERT_TRUE(ride);
  touch(ride);
  step(14);
  EXPECT_EQ(next_level, 6);
  EXPECT_TRUE(findEvents("setting").empty());
  EXPECT_EQ(runningClass(), "play_area_view");
}

// The finished swing stands where the slide is built: it is out of the picture while the slide's
// parts and nails go in, and both finished rides are there, built and waiting, once the tent
// starts.
TEST_F(PlaygroundTest, TheFinishedSwingMakesRoomWhileTheSlideIsBuilt) {
  PW_REQUIRE_ASSETS();
  placeSwingParts();
  weldJoints();
  const auto swingHidden = [&] {
    return view->swing_backdrop->opacity() == 0 || !view->swing_backdrop->isVisible();
  };
  for (int k = 1; k <= play_area_view::kSlideParts; ++k) {
    SCOPED_TRACE(k);
    waitFor(slidePart(k));
    EXPECT_TRUE(swingHidden());
    place(slidePart(k));
  }
  nailDown();
  EXPECT_TRUE(swingHidden());
  ASSERT_TRUE(until([&] { return view->tent_outlines[0]->isVisible(); }));
  EXPECT_TRUE(swingHidden()) << "the slide takes over from its pieces on its own";
  step(1.5);
  for (pw::Sprite* ride : {view->swing_backdrop, view->slide_backdrop}) {
    EXPECT_TRUE(ride->isVisible());
    EXPECT_EQ(ride->opacity(), play_area_view::kBackdropBuilt);
  }
}

// The level's ways out are the kit's: the back key and the level button each open the exit
// popup, once.
TEST_F(PlaygroundTest, BackKeyAndLevelButtonOpenTheExitPopupOnce) {
  PW_REQUIRE_ASSETS();
  for (bool key : {true, false}) {
    SCOPED_TRACE(key ? "back key" : "level button");
    open_check = 0;
    pw::Director::instance().resume();
    fresh();
    const auto popups = [&] {
      int n = 0;
      for (const pw::Node* c : view->children())
        if (c->localZOrder() == kit::kExitPopupZ) ++n;
      return n;
    };
    for (int press = 0; press < 2; ++press) {
      if (key)
        keyBack();
      else
        tap(51, 43);
    }
    EXPECT_EQ(popups(), 1);
    EXPECT_EQ(open_check, 1);
  }
}

}  // namespace
}  // namespace level7test
