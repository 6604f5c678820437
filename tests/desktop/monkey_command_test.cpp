// The monkey's script handling: events read back as they were written (a drag or a trip to the
// background is one event), and shrinking that keeps exactly the events a failure needs.
#include "platform/desktop/monkey_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace desktop {
namespace {

TEST(MonkeyScript, EventsReadBackAsWritten) {
  std::istringstream in(
      "# 3 monkey events\n#! --seed 3\ntap 1 2\ndown 5 6\nmove 7 8 0.100 3\nup\n"
      "background\nwait 0.017\nforeground\ndown 1 1\nkey back\nwait 0.017\nup\nkey back\n"
      "down 3 3\ndown t1 4 4\nmove t1 5 5 0.100 2\nup t1\nup\ndown t2 9 9\nwait 0.5\nup t2\n");
  std::vector<std::string> header;
  MonkeyEvents events = readMonkeyScript(in, header);
  EXPECT_EQ(header, (std::vector<std::string>{"# 3 monkey events", "#! --seed 3"}));
  EXPECT_EQ(events, (MonkeyEvents{{"tap 1 2"},
                                  {"down 5 6", "move 7 8 0.100 3", "up"},
                                  {"background", "wait 0.017", "foreground"},
                                  {"down 1 1", "key back", "wait 0.017", "up"},
                                  {"key back"},
                                  {"down 3 3", "down t1 4 4", "move t1 5 5 0.100 2", "up t1", "up"},
                                  {"down t2 9 9"},
                                  {"wait 0.5"},
                                  {"up t2"}}));
}

TEST(MonkeyScript, ShrinkingKeepsExactlyWhatTheFailureNeeds) {
  MonkeyEvents events;
  for (int i = 0; i < 40; ++i) events.push_back({"wait " + std::to_string(i)});
  events[7] = {"down 1 1", "key back", "up"};
  events[31] = {"tap 907 618"};
  auto has = [](const MonkeyEvents& e, const std::string& first) {
    return std::any_of(e.begin(), e.end(), [&](const auto& ev) { return ev[0] == first; });
  };
  int replays = 0;
  auto fails = [&](const MonkeyEvents& e) {
    ++replays;
    return has(e, "down 1 1") && has(e, "tap 907 618");
  };
  MonkeyEvents shortest = shrinkEvents(events, fails, [] { return true; });
  EXPECT_EQ(shortest, (MonkeyEvents{{"down 1 1", "key back", "up"}, {"tap 907 618"}}));
  EXPECT_LT(replays, 60);

  // Out of budget, it gives what it has so far, still failing.
  int left = 3;
  MonkeyEvents partial = shrinkEvents(events, fails, [&] { return left-- > 0; });
  EXPECT_TRUE(fails(partial));
  EXPECT_LE(partial.size(), events.size());
}

}  // namespace
}  // namespace desktop
