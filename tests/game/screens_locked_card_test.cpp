// Level selection's locked cards: the lock sign on each, and the wiggle and soft click of a tap
// on one, which leads nowhere.
#include <cmath>
#include <set>
#include <string>

#include "screens/level_screen.h"
#include "tests/game/screens_fixture.h"

namespace pwtest {
namespace {

constexpr const char* kClick = "click_2.mp3";

class LockedCard : public ScreenTest {
 protected:
  level_screen* open(const std::set<int>& flags) {
    for (int k : flags) pw::Settings::instance().setBool("level" + std::to_string(k), true);
    if (!run("level_screen")) return nullptr;
    stepTo(1);
    clearEvents();
    return runningLayer<level_screen>();
  }
  std::vector<std::string> soundsPlayed() {
    std::vector<std::string> out;
    for (const auto& e : findEvents("effect", [](const Event& e) { return e.op == "play"; }))
      out.push_back(e.name);
    return out;
  }
  // True when the card, as it is now, still covers every corner of its box at rest: the icon
  // below does not show.
  static bool coversRestBox(const pw::Sprite* card, const pw::Rect& rest) {
    const pw::Size size = card->contentSize();
    for (pw::Vec2 corner :
         {rest.origin, pw::Vec2(rest.maxX(), rest.minY()), pw::Vec2(rest.minX(), rest.maxY()),
          pw::Vec2(rest.maxX(), rest.maxY())}) {
      pw::Vec2 local = card->convertToNodeSpace(corner);
      if (local.x < -1e-3f || local.y < -1e-3f || local.x > size.width + 1e-3f ||
          local.y > size.height + 1e-3f)
        return false;
    }
    return true;
  }
};

TEST_F(LockedCard, EveryLockedCardWearsTheLockSign) {
  PW_REQUIRE_ASSETS();
  level_screen* s = open({4});
  ASSERT_NE(s, nullptr);
  for (int k = 2; k <= level_screen::kLevels; ++k) {
    const pw::Sprite* card = s->level_locks[k - 1];
    ASSERT_EQ(card->children().size(), 1u) << k;
    auto* sign = dynamic_cast<const pw::Sprite*>(card->children().front());
    ASSERT_NE(sign, nullptr) << k;
    EXPECT_EQ(sign->imageName(), "lock-sign.png");
    // On the card, and drawn exactly when the card is (level 4 is open: its card is hidden).
    const pw::Rect box = sign->boundingBox();
    EXPECT_TRUE(pw::Rect(0, 0, card->contentSize().width, card->contentSize().height)
                    .containsPoint({box.midX(), box.midY()}))
        << k;
    EXPECT_TRUE(sign->isVisible());
    EXPECT_EQ(card->isVisible(), k != 4) << k;
  }
}

// A tap on a locked card: a soft click at once, the card rocks and grows a little without ever
// uncovering the icon, is back at rest within half a second, and nothing else happens.
TEST_F(LockedCard, ATapWigglesTheCardAndClicksSoftly) {
  PW_REQUIRE_ASSETS();
  level_screen* s = open({});
  ASSERT_NE(s, nullptr);
  pw::Sprite* card = s->level_locks[2];
  const pw::Rect rest = card->boundingBox();
  const float u = card->scaleX();
  tap(rest.midX(), rest.midY());
  EXPECT_EQ(soundsPlayed(), std::vector<std::string>{kClick});

  float widest = 0;
  const double tapped = now();
  while (now() < tapped + 0.5) {
    widest = std::max(widest, std::abs(card->rotation()));
    ASSERT_TRUE(coversRestBox(card, rest)) << "at " << now() - tapped << " s";
    stepFrames(1);
  }
  EXPECT_GT(widest, 3.0f);
  EXPECT_LT(widest, 15.0f);
  EXPECT_EQ(card->rotation(), 0);
  EXPECT_FLOAT_EQ(card->scaleX(), u);
  EXPECT_FLOAT_EQ(card->scaleY(), u);
  // Only its own card moved, and no level opens.
  for (int k = 2; k <= level_screen::kLevels; ++k)
    if (k != 3) {
      EXPECT_EQ(s->level_locks[k - 1]->rotation(), 0) << k;
    }
  step(1);
  EXPECT_EQ(runningClass(), "level_screen");
  EXPECT_TRUE(adCalls().empty());
  EXPECT_EQ(soundsPlayed(), std::vector<std::string>{kClick});
}

// Taps during a wiggle start it again from rest; it always ends at rest, never turned or grown.
TEST_F(LockedCard, TapsDuringAWiggleStartItAgain) {
  PW_REQUIRE_ASSETS();
  level_screen* s = open({});
  ASSERT_NE(s, nullptr);
  pw::Sprite* card = s->level_locks[5];
  const pw::Rect rest = card->boundingBox();
  const float u = card->scaleX();
  for (int gap : {3, 5, 8}) {
    tap(rest.midX(), rest.midY());
    stepFrames(gap);
  }
  EXPECT_EQ(soundsPlayed().size(), 3u);
  step(0.5);
  EXPECT_EQ(card->rotation(), 0);
  EXPECT_FLOAT_EQ(card->scaleX(), u);
}

// An open level's card is hidden: a tap there opens the level as always, with no click.
TEST_F(LockedCard, AnOpenLevelDoesNotWiggle) {
  PW_REQUIRE_ASSETS();
  level_screen* s = open({2});
  ASSERT_NE(s, nullptr);
  const pw::Rect box = s->level_locks[1]->boundingBox();
  tap(box.midX(), box.midY());
  EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"coloring_selected.mp3"});
  EXPECT_EQ(s->level_locks[1]->rotation(), 0);
}

}  // namespace
}  // namespace pwtest
