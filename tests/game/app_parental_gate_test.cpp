// The parental gate in front of the more-apps page: off, more games opens the page at once; on,
// a grown-up's sum comes first, only its right answer opens the page, and the gate keeps every
// touch from the screen below while it is up (over a paused level too).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "app/parental_gate.h"
#include "engine/storage/settings.h"
#include "engine/text/label.h"
#include "tests/game/scene_harness.h"

namespace pwtest {
namespace {

constexpr float kAnswerX[] = {312, 512, 712};
constexpr float kAnswerY = 290;

class ParentalGate : public SceneHarness {
 protected:
  void TearDown() override {
    kit::setParentalGateForced(false);
    SceneHarness::TearDown();
  }
  parental_gate* gate() const {
    pw::Scene* s = pw::Director::instance().runningScene();
    return s ? dynamic_cast<parental_gate*>(s->childByName("parental_gate")) : nullptr;
  }
  size_t moreAppsCalls() { return bridge().callsOf("moreApps").size(); }
  // The answer slot (0 to 2) that holds the right sum, or -1.
  int rightSlot() {
    for (int i = 0; i < 3; ++i) {
      auto* label = findLabelNear(kAnswerX[i]);
      if (label && std::stoi(label->string()) == gate()->rightAnswer()) return i;
    }
    return -1;
  }
  pw::Label* findLabelNear(float x) {
    for (pw::Node* n : gate()->children())
      if (auto* l = dynamic_cast<pw::Label*>(n);
          l && std::abs(l->position().x - x) < 1 && std::abs(l->position().y - kAnswerY) < 1)
        return l;
    return nullptr;
  }
};

TEST_F(ParentalGate, OffMoreGamesOpensThePageAtOnce) {
  PW_REQUIRE_ASSETS();
  ASSERT_TRUE(run("main_screen"));
  tap(980, 43);
  EXPECT_EQ(moreAppsCalls(), 1u);
  EXPECT_EQ(gate(), nullptr);
}

TEST_F(ParentalGate, OnlyTheRightAnswerOpensThePage) {
  PW_REQUIRE_ASSETS();
  enum Choice { kRight, kWrong, kClose };
  for (Choice choice : {kRight, kWrong, kClose}) {
    pw::Settings::instance().setBool(kit::kParentalGateSetting, true);
    ASSERT_TRUE(run("main_screen"));
    stepFrames(1);
    bridge().calls.clear();
    tap(980, 43);
    ASSERT_NE(gate(), nullptr);
    EXPECT_EQ(moreAppsCalls(), 0u);
    int right = rightSlot();
    ASSERT_GE(right, 0);
    // The three answers differ, so a child cannot guess by picking the odd one out.
    std::set<std::string> shown;
    for (float x : kAnswerX) shown.insert(findLabelNear(x)->string());
    EXPECT_EQ(shown.size(), 3u);

    if (choice == kRight) tap(kAnswerX[right], kAnswerY);
    if (choice == kWrong) tap(kAnswerX[(right + 1) % 3], kAnswerY);
    if (choice == kClose) tap(930, 690);
    stepFrames(1);
    EXPECT_EQ(gate(), nullptr) << choice;
    EXPECT_EQ(moreAppsCalls(), choice == kRight ? 1u : 0u) << choice;
  }
}

TEST_F(ParentalGate, TheScreenBelowSeesNoTouchWhileItIsUp) {
  PW_REQUIRE_ASSETS();
  kit::setParentalGateForced(true);
  ASSERT_TRUE(run("main_screen"));
  step(6);  // the play button has landed
  tap(980, 43);
  ASSERT_NE(gate(), nullptr);
  tap(813, 101);  // the play button, under the gate
  stepFrames(2);
  EXPECT_EQ(runningClass(), "main_screen");
  tap(980, 43);  // more games again: still the one gate, no page
  EXPECT_EQ(moreAppsCalls(), 0u);
}

TEST_F(ParentalGate, WorksOverTheExitPopupOfAPausedLevel) {
  PW_REQUIRE_ASSETS();
  kit::setParentalGateForced(true);
  ASSERT_TRUE(run("bath_room_view"));
  step(1);
  keyBack();
  ASSERT_TRUE(pw::Director::instance().isPaused());
  tap(907, 357);  // the popup's more button
  ASSERT_NE(gate(), nullptr);
  tap(kAnswerX[rightSlot()], kAnswerY);
  stepFrames(1);
  EXPECT_EQ(moreAppsCalls(), 1u);
  EXPECT_EQ(gate(), nullptr);
}

}  // namespace
}  // namespace pwtest
