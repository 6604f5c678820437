#include "platform/web/frame_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kStep = 1.0 / 60;

// Steps at each callback of a screen refreshing at `hz` for `seconds`; every other interval is
// `jitter` seconds longer and the next one as much shorter, as browsers report them.
std::vector<int> run(double hz, double seconds, double jitter) {
  web::FrameClock clock(kStep);
  std::vector<int> steps;
  const int callbacks = static_cast<int>(hz * seconds);
  for (int i = 0; i <= callbacks; ++i) {
    const double wobble = i % 2 ? jitter : (i > 0 ? -jitter : 0);
    steps.push_back(clock.advance(100.0 + i / hz + wobble));
  }
  return steps;
}

int total(const std::vector<int>& steps) {
  int n = 0;
  for (int s : steps) n += s;
  return n;
}

TEST(FrameClock, GameTimeKeepsSixtyStepsASecondOnAnyScreen) {
  struct Case {
    double hz, jitter;
  };
  const Case cases[] = {{60, 0},       {60, 0.0006},  {90, 0}, {90, 0.0005}, {120, 0},
                        {120, 0.0004}, {144, 0.0003}, {75, 0}, {30, 0},      {59.94, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz, jitter " << c.jitter);
    const std::vector<int> steps = run(c.hz, 10, c.jitter);
    EXPECT_NEAR(total(steps), 601, 1);
    for (int s : steps) EXPECT_LE(s, c.hz < 60 ? 3 : 1);
  }
}

TEST(FrameClock, SixtyHertzWithJitterStepsOnceEveryCallback) {
  // A screen at 60 Hz whose intervals wobble by a few percent must not show a frame twice and
  // then skip one: the motion would stutter.
  for (int s : run(60, 5, 0.0007)) EXPECT_EQ(s, 1);
}

TEST(FrameClock, AGapOrABackwardClockDoesNotRaceOrStall) {
  web::FrameClock clock(kStep);
  EXPECT_EQ(clock.advance(5.0), 1);
  // A hidden tab comes back after a minute: a few steps, then the normal pace again.
  EXPECT_EQ(clock.advance(65.0), web::FrameClock::kMaxSteps);
  EXPECT_EQ(clock.advance(65.0 + kStep), 1);
  // A timestamp earlier than the last one owes nothing.
  EXPECT_EQ(clock.advance(60.0), 0);
  EXPECT_EQ(clock.advance(60.0 + kStep), 1);
}

}  // namespace
