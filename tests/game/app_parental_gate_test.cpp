// The parental gate in front of the more-apps page: off, more games opens the page at once; on,
// a number written in words must be typed and OK held for two seconds, only the right answer
// opens the page, a wrong one locks the keypad for a while (a gate opened again too), and the
// gate keeps every touch from the screen below while it is up (over a paused level too). Every
// more-games button of every scene goes through it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/parental_gate.h"
#include "engine/storage/settings.h"
#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "tests/game/scene_harness.h"

namespace pwtest {
namespace {

constexpr double kHold = kit::kParentalGateHoldSeconds;

class ParentalGate : public SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    kit::clearParentalGateLock();
  }
  void TearDown() override {
    kit::setParentalGateForced(false);
    kit::clearParentalGateLock();
    SceneHarness::TearDown();
  }
  parental_gate* gate() const {
    pw::Scene* s = pw::Director::instance().runningScene();
    return s ? dynamic_cast<parental_gate*>(s->childByName("parental_gate")) : nullptr;
  }
  size_t moreAppsCalls() { return bridge().callsOf("moreApps").size(); }
  // Where the gate shows a label with this text (a key's digit, "OK").
  pw::Vec2 key(const std::string& text) {
    for (pw::Node* n : gate()->children())
      if (auto* l = dynamic_cast<pw::Label*>(n); l && l->string() == text) return l->position();
    ADD_FAILURE() << "no key " << text;
    return {};
  }
  void typeNumber(const std::string& digits) {
    for (char c : digits) tap(key(std::string(1, c)).x, key(std::string(1, c)).y);
  }
  // A press on OK held for `seconds`, let go at `release` (OK itself unless given).
  void holdOk(double seconds, std::optional<pw::Vec2> release = {}) {
    pw::Vec2 ok = key("OK");
    down(ok.x, ok.y);
    step(seconds);
    pw::Vec2 at = release.value_or(ok);
    if (release) move(at.x, at.y);
    up(at.x, at.y);
    stepFrames(1);
  }
  std::string rightAnswer() { return std::to_string(gate()->rightAnswer()); }
  std::string wrongAnswer() { return std::to_string(gate()->rightAnswer() % 90 + 10); }
  void openGateOnMainScreen() {
    kit::setParentalGateForced(true);
    ASSERT_TRUE(run("main_screen"));
    step(6);  // its buttons have landed
    bridge().calls.clear();
    tap(980, 43);
    ASSERT_NE(gate(), nullptr);
  }
};

TEST_F(ParentalGate, OffMoreGamesOpensThePageAtOnce) {
  PW_REQUIRE_ASSETS();
  ASSERT_TRUE(run("main_screen"));
  tap(980, 43);
  EXPECT_EQ(moreAppsCalls(), 1u);
  EXPECT_EQ(gate(), nullptr);
}

TEST_F(ParentalGate, NumbersAreAskedInWords) {
  const std::pair<int, const char*> cases[] = {{21, "twenty-one"},
                                               {47, "forty-seven"},
                                               {60, "sixty"},
                                               {88, "eighty-eight"},
                                               {99, "ninety-nine"}};
  for (auto [n, words] : cases) EXPECT_EQ(kit::numberInWords(n), words) << n;
}

TEST_F(ParentalGate, OnlyTheRightNumberWithOkHeldOpensThePage) {
  PW_REQUIRE_ASSETS();
  struct Case {
    const char* what;
    bool right;     // the right number, else a wrong one
    int digits;     // how many of its digits are typed
    double hold;    // seconds OK is held
    bool slideOff;  // the finger leaves OK before it lets go
    bool opens, locks;
  };
  const Case cases[] = {
      {"right, held", true, 2, kHold, false, true, false},
      {"right, let go too soon", true, 2, kHold - 0.1, false, false, false},
      {"right, slid off OK", true, 2, kHold, true, false, false},
      {"one digit only", true, 1, kHold, false, false, false},
      {"wrong, held", false, 2, kHold, false, false, true},
      {"wrong, quick tap", false, 2, 1.0 / 60, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kit::clearParentalGateLock();
    openGateOnMainScreen();
    EXPECT_NE(gate()->rightAnswer(), 0);
    typeNumber((c.right ? rightAnswer() : wrongAnswer()).substr(0, c.digits));
    holdOk(c.hold, c.slideOff ? std::optional<pw::Vec2>(key("0")) : std::nullopt);
    EXPECT_EQ(moreAppsCalls(), c.opens ? 1u : 0u);
    EXPECT_EQ(gate() == nullptr, c.opens);
    if (gate()) {
      EXPECT_EQ(gate()->locked(), c.locks);
    }
  }
}

TEST_F(ParentalGate, AThirdDigitStartsTheNextAnswer) {
  PW_REQUIRE_ASSETS();
  openGateOnMainScreen();
  typeNumber(wrongAnswer() + rightAnswer().substr(0, 1));
  EXPECT_EQ(gate()->typed(), rightAnswer().substr(0, 1));
  typeNumber(rightAnswer().substr(1));
  holdOk(kHold);
  EXPECT_EQ(moreAppsCalls(), 1u);
}

TEST_F(ParentalGate, AWrongAnswerLocksTheKeypadForAWhileEvenInANewGate) {
  PW_REQUIRE_ASSETS();
  openGateOnMainScreen();
  typeNumber(wrongAnswer());
  holdOk(kHold);
  ASSERT_TRUE(gate()->locked());
  // Closed and opened again: still locked, the keys type nothing and OK opens nothing.
  tap(800, 600);  // the close button
  stepFrames(1);
  ASSERT_EQ(gate(), nullptr);
  tap(980, 43);
  ASSERT_NE(gate(), nullptr);
  EXPECT_TRUE(gate()->locked());
  typeNumber(rightAnswer());
  EXPECT_EQ(gate()->typed(), "");
  holdOk(kHold);
  EXPECT_EQ(moreAppsCalls(), 0u);
  // Once the lock is over, the right answer opens the page.
  step(kit::kParentalGateLockSeconds);
  EXPECT_FALSE(gate()->locked());
  typeNumber(rightAnswer());
  holdOk(kHold);
  EXPECT_EQ(moreAppsCalls(), 1u);
}

TEST_F(ParentalGate, TheScreenBelowSeesNoTouchWhileItIsUp) {
  PW_REQUIRE_ASSETS();
  openGateOnMainScreen();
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
  typeNumber(rightAnswer());
  holdOk(kHold);
  EXPECT_EQ(moreAppsCalls(), 1u);
  EXPECT_EQ(gate(), nullptr);
}

// Every more-games button the game shows, on every scene of the navigation table and on the
// exit popup, asks the grown-up first: none opens the page by itself.
TEST_F(ParentalGate, EveryMoreGamesButtonOfEverySceneAsksFirst) {
  PW_REQUIRE_ASSETS();
  const std::set<std::string> pictures = {"more-games-btn.png",
                                          "Loading_Screen_More_Games_Button.png"};
  // The last one drawn: the popup's own over the level's HUD.
  std::function<void(pw::Node*, pw::Node*&)> findButton = [&](pw::Node* n, pw::Node*& found) {
    if (!n->isVisible()) return;
    if (auto* s = dynamic_cast<pw::Sprite*>(n); s && pictures.count(s->imageName())) found = n;
    if (auto* b = dynamic_cast<pw::Button*>(n); b && pictures.count(b->normalImage())) found = n;
    for (pw::Node* c : n->children()) findButton(c, found);
  };
  int scenesWithAButton = 0;
  std::vector<std::string> scenes = pebblewick_scene_classes();
  scenes.push_back("exit popup");
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    kit::setParentalGateForced(true);
    next_level = 1;
    bool popup = scene == "exit popup";
    ASSERT_TRUE(run(popup ? "doctor_view" : scene));
    step(7);  // slid-in buttons have landed; the loading screen is still filling
    if (popup) keyBack();
    bridge().calls.clear();
    pw::Node* button = nullptr;
    findButton(pw::Director::instance().runningScene(), button);
    if (!button) continue;
    ++scenesWithAButton;
    pw::Rect box = button->parent()->nodeToWorldTransform().applyRect(button->boundingBox());
    tap(box.midX(), box.midY());
    stepFrames(1);
    EXPECT_EQ(moreAppsCalls(), 0u);
    EXPECT_NE(gate(), nullptr);
    pw::Director::instance().reset();
    setWindow(1024, 768);
    open_check = 0;
  }
  EXPECT_GE(scenesWithAButton, 10);
}

}  // namespace
}  // namespace pwtest
