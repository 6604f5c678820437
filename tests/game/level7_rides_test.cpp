// The ride loop on the fixed clock: the ride picture counts only when fully there, each ride runs
// its sounds and hands over to the next popup, and a child who keeps riding does not grow the
// scene: a thousand rides leave the node, action and timer counts where the first one left them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/level7_fixture.h"

namespace level7test {
namespace {

// The loop starts with the boy's entrance, the way the tent's finish starts it.
class Rides : public PlaygroundTest {
 protected:
  void SetUp() override {
    PlaygroundTest::SetUp();
    if (!view) return;
    view->tent_hand_manage(9);
    mark();
  }
  int laughs() const { return countEvents("effect", "play", "laughs-50.mp3"); }
  // The effects the last touch played, in order.
  std::vector<std::string> effectsSince(size_t from) {
    std::vector<std::string> out;
    for (size_t i = from; i < log().events.size(); ++i)
      if (log().events[i].kind == "effect")
        out.push_back(log().events[i].op + " " + log().events[i].name);
    return out;
  }
  // Rides once: waits for the popup's ride, touches it and returns it (null if none came).
  pw::Sprite* ride() {
    pw::Sprite* r = waitForRide();
    if (r) touch(r);
    return r;
  }
};

// Before its picture has faded in fully, during the ride and during its fade-out, the picture
// takes no touch; the other ride's picture takes none either.
TEST_F(Rides, ThePictureStartsARideOnlyWhenFullyThere) {
  PW_REQUIRE_ASSETS();
  stepTo(5);  // the first popup opens; its picture fades in over 4 s
  pw::Sprite* asked =
      view->swing_backdrop->numberOfRunningActions() ? view->swing_backdrop : view->slide_backdrop;
  pw::Sprite* other = asked == view->swing_backdrop ? view->slide_backdrop : view->swing_backdrop;
  // The finished rides overlap: (500, 650) is on the swing alone, (290, 90) on the slide alone.
  const pw::Vec2 askedAt = asked == view->swing_backdrop ? pw::Vec2{500, 650} : pw::Vec2{600, 300};
  const pw::Vec2 otherAt = asked == view->swing_backdrop ? pw::Vec2{290, 90} : pw::Vec2{500, 650};
  struct Moment {
    double at;  // seconds after the entrance began
    pw::Vec2 where;
    bool rides;
  };
  const Moment moments[] = {
      {8.9, askedAt, false},   // 254 of 255
      {9.1, otherAt, false},   // the other ride was not asked for
      {9.2, askedAt, true},    // fully there
      {10.2, askedAt, false},  // riding
      {15.5, askedAt, false},  // fading out
  };
  (void)other;
  for (const Moment& mo : moments) {
    SCOPED_TRACE(mo.at);
    stepTo(mo.at);
    const int before = laughs();
    tap(mo.where.x, mo.where.y);
    EXPECT_EQ(laughs(), before + (mo.rides ? 1 : 0));
  }
  EXPECT_EQ(asked->opacity(), play_area_view::kBackdropBuilt);
}

// A ride: praise, the drop, the laughs and (on the swing) the creak, the clapping and cheering,
// all stopped at 5 s; at 6 s the praise and the fade, at 8 s the next popup.
TEST_F(Rides, EachRideRunsItsSoundsAndAsksAgain) {
  PW_REQUIRE_ASSETS();
  bool swing = false, slide = false;
  for (int i = 0; i < 20 && !(swing && slide); ++i) {
    pw::Sprite* r = waitForRide();
    ASSERT_TRUE(r);
    const bool isSwing = r == view->swing_backdrop;
    (isSwing ? swing : slide) = true;
    const size_t from = log().events.size();
    mark();  // the ride starts as the finger goes down
    touch(r);
    std::vector<std::string> played = effectsSince(from);
    ASSERT_FALSE(played.empty());
    played.erase(played.begin());  // the praise clip, whichever it is
    std::vector<std::string> expected = {"play Button_Drop_Sound.mp3", "play laughs-50.mp3"};
    if (isSwing) expected.push_back("play swing_sound.mp3");
    expected.push_back("play Claping.mp3");
    expected.push_back("play cheer.mp3");
    EXPECT_EQ(played, expected);
    pw::SkeletonNode* skeleton = isSwing ? view->swing_ride : view->slide_ride;
    stepTo(2);
    EXPECT_EQ(skeleton->opacity(), 255);
    EXPECT_EQ(view->overlay->opacity(), 255);
    expectInFrame(
        5, [&] { return effectsSince(from).back() == "stop_all "; }, "ride sounds stop");
    stepTo(8);
    EXPECT_EQ(skeleton->opacity(), 0);
    EXPECT_EQ(effectsSince(from).back(), "play pop_up_open.mp3");
  }
  EXPECT_TRUE(swing && slide);
}

// The popup's hand asks for its pulse every 4 s while the child waits: one pulse runs, however
// long the wait.
TEST_F(Rides, AWaitingPopupKeepsOneHandPulse) {
  PW_REQUIRE_ASSETS();
  stepTo(15);
  const size_t actions = runningActions(),
               handActions = view->m.pointer_hand->numberOfRunningActions();
  EXPECT_EQ(handActions, 2u);  // the 4-s loop and the pulse
  stepTo(120);
  EXPECT_EQ(runningActions(), actions);
  EXPECT_EQ(view->m.pointer_hand->numberOfRunningActions(), handActions);
}

// A thousand rides: every popup goes once it has closed, so the scene, its actions and its timers
// are as big at the thousandth ride as at the first. The choice repeats as it likes.
TEST_F(Rides, AThousandRidesLeaveTheSceneAsItWas) {
  PW_REQUIRE_ASSETS();
  constexpr int kRides = 1000;
  size_t nodes = 0, actions = 0, pending = 0;
  int swings = 0, repeats = 0;
  pw::Sprite* last = nullptr;
  for (int i = 0; i < kRides; ++i) {
    pw::Sprite* r = ride();
    ASSERT_TRUE(r) << "ride " << i;
    swings += r == view->swing_backdrop;
    repeats += r == last;
    last = r;
    if (i == 0) {
      nodes = sceneNodes();
      actions = runningActions();
      pending = timers();
    } else if (i % 100 == 0 || i == kRides - 1) {
      ASSERT_EQ(sceneNodes(), nodes) << "ride " << i;
      ASSERT_EQ(runningActions(), actions) << "ride " << i;
      ASSERT_EQ(timers(), pending) << "ride " << i;
    }
  }
  EXPECT_GT(swings, 0);
  EXPECT_LT(swings, kRides);
  EXPECT_GT(repeats, 0);
}

}  // namespace
}  // namespace level7test
