// Script parsing: every command's arguments, and malformed lines reported with their file, line
// number and what is wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/runner/script.h"

namespace pw::runner {
namespace {

struct Good {
  const char* line;
  Op op;
  Vec2 point;
  std::optional<double> seconds;
  std::optional<int> count;
  const char* arg;
  int finger = 0;
};

TEST(RunnerScript, ReadsEveryCommand) {
  const Good cases[] = {
      {"wait 2.5", Op::Wait, {}, 2.5, {}, ""},
      {"until bath_room_view", Op::Until, {}, {}, {}, "bath_room_view"},
      {"until Loading_AD 12", Op::Until, {}, 12.0, {}, "Loading_AD"},
      {"down 10 20.5", Op::Down, {10, 20.5f}, {}, {}, ""},
      {"move -5 700", Op::Move, {-5, 700}, {}, {}, ""},
      {"move 1 2 0.5", Op::Move, {1, 2}, 0.5, {}, ""},
      {"move 1 2 0.5 7", Op::Move, {1, 2}, 0.5, 7, ""},
      {"up", Op::Up, {}, {}, {}, ""},
      {"tap 512 384", Op::Tap, {512, 384}, {}, {}, ""},
      {"key back", Op::KeyBack, {}, {}, {}, ""},
      {"background", Op::Background, {}, {}, {}, ""},
      {"foreground", Op::Foreground, {}, {}, {}, ""},
      {"screenshot out/shot.png", Op::Screenshot, {}, {}, {}, "out/shot.png"},
      {"dump", Op::Dump, {}, {}, {}, ""},
      {"relaunch", Op::Relaunch, {}, {}, {}, ""},
      {"scene robot_view", Op::GoToScene, {}, {}, {}, "robot_view"},
      {"quit", Op::Quit, {}, {}, {}, ""},
      // A touch id before the point: the same forms for another finger.
      {"down t1 10 20", Op::Down, {10, 20}, {}, {}, "", 1},
      {"move t2 1 2", Op::Move, {1, 2}, {}, {}, "", 2},
      {"move t3 1 2 0.5", Op::Move, {1, 2}, 0.5, {}, "", 3},
      {"move t31 1 2 0.5 7", Op::Move, {1, 2}, 0.5, 7, "", 31},
      {"up t0", Op::Up, {}, {}, {}, "", 0},
      {"up t4", Op::Up, {}, {}, {}, "", 4},
      {"tap t5 512 384", Op::Tap, {512, 384}, {}, {}, "", 5},
  };
  for (const Good& c : cases) {
    ParseError err;
    auto s = parseScript(c.line, "t.txt", &err);
    ASSERT_TRUE(s) << c.line << ": " << err.message();
    ASSERT_EQ(s->commands.size(), 1u) << c.line;
    const Command& cmd = s->commands[0];
    EXPECT_EQ(cmd.op, c.op) << c.line;
    EXPECT_EQ(cmd.point, c.point) << c.line;
    EXPECT_EQ(cmd.seconds, c.seconds) << c.line;
    EXPECT_EQ(cmd.count, c.count) << c.line;
    EXPECT_EQ(cmd.arg, c.arg) << c.line;
    EXPECT_EQ(cmd.finger, c.finger) << c.line;
    EXPECT_EQ(cmd.text, c.line);
  }
}

TEST(RunnerScript, CommentsBlankLinesAndLineNumbers) {
  auto s = parseScript("# a walkthrough\n\n  tap 1 2   # the shirt\r\n\t\nwait 1#no space\n",
                       "w.txt", nullptr);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->commands.size(), 2u);
  EXPECT_EQ(s->commands[0].line, 3);
  EXPECT_EQ(s->commands[0].text, "tap 1 2");
  EXPECT_EQ(s->commands[1].line, 5);
  EXPECT_EQ(s->commands[1].seconds, 1.0);
}

struct Bad {
  const char* text;
  int line;
  const char* what;  // part of the message
};

TEST(RunnerScript, MalformedLinesNameFileLineAndProblem) {
  const Bad cases[] = {
      {"jump 1 2", 1, "unknown command \"jump\""},
      {"wait 1\nwait", 2, "wrong number of arguments (usage: wait SECONDS)"},
      {"wait 1 2", 1, "wrong number of arguments"},
      {"wait soon", 1, "seconds is not a number: \"soon\""},
      {"wait 1.5s", 1, "not a number"},
      {"wait -1", 1, "must not be negative"},
      {"wait nan", 1, "not a number"},
      {"wait 100000", 1, "seconds must be at most a day"},
      {"tap 1e9 0", 1, "within a million points"},
      {"until", 1, "usage: until SCENE [SECONDS]"},
      {"until a b", 1, "seconds is not a number: \"b\""},
      {"down 1", 1, "usage: down [tID] X Y"},
      {"down t1 5", 1, "usage: down [tID] X Y"},
      {"down t32 1 2", 1, "a touch id is t0 to t31: \"t32\""},
      {"move t-1 1 2", 1, "a touch id is t0 to t31"},
      {"up t1.5", 1, "a touch id is t0 to t31"},
      {"up t", 1, "a touch id is t0 to t31"},
      {"up t1 t2", 1, "usage: up [tID]"},
      {"move t1 1 2 3 4 5", 1, "wrong number of arguments"},
      {"down x 1", 1, "X is not a number"},
      {"tap 1 y", 1, "Y is not a number"},
      {"move 1 2 3 4 5", 1, "wrong number of arguments"},
      {"move 1 2 1 0", 1, "count must be a whole number from 1 to 100000: \"0\""},
      {"move 1 2 1 1000000", 1, "count must be a whole number from 1"},
      {"move 1 2 1 2.5", 1, "count must be a whole number"},
      {"up now", 1, "usage: up"},
      {"key home", 1, "unknown key \"home\""},
      {"screenshot", 1, "usage: screenshot FILE"},
      {"scene", 1, "usage: scene NAME"},
      {"scene a b", 1, "usage: scene NAME"},
      {"screenshot /etc/shot.png", 1, "not at an absolute path: \"/etc/shot.png\""},
      {"screenshot ../shot.png", 1, "\"..\" leaves it"},
      {"screenshot out/../../shot.png", 1, "\"..\" leaves it"},
      {"screenshot out/..", 1, "\"..\" leaves it"},
      {"screenshot out/", 1, "needs a file name"},
      {"screenshot .", 1, "needs a file name"},
      {"screenshot a\x01b.png", 1, "control character"},
      {"# ok\n\ndump 1", 3, "usage: dump"},
      {"Tap 1 2", 1, "unknown command \"Tap\""},
  };
  for (const Bad& c : cases) {
    ParseError err;
    EXPECT_FALSE(parseScript(c.text, "level.txt", &err)) << c.text;
    EXPECT_EQ(err.line, c.line) << c.text;
    std::string msg = err.message();
    EXPECT_EQ(msg.rfind("level.txt:" + std::to_string(c.line) + ": ", 0), 0u) << msg;
    EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
  }
}

TEST(RunnerScript, FlagLinesAndAByteOrderMark) {
  ParseError err;
  // A "#!" that opens a line, even after blanks, adds its words to the flags in file order; after
  // a command it is an ordinary comment. The first command may not begin with a hex digit, a to f
  // included, or the \xBF escape would swallow it.
  auto s = parseScript(
      "\xEF\xBB\xBFwait 1\n#! --scene level_screen\n  #!  --banner-height 0 \ntap 1 2  #! not "
      "flags\n",
      "s.txt", &err);
  ASSERT_TRUE(s) << err.message();
  EXPECT_EQ(s->flags,
            (std::vector<std::string>{"--scene", "level_screen", "--banner-height", "0"}));
  ASSERT_EQ(s->commands.size(), 2u);
  EXPECT_EQ(s->commands[0].op, Op::Wait);
  EXPECT_EQ(s->commands[1].line, 4);
}

// Only a regular file is read as a script: a folder, a FIFO (which would block the start) or a
// device (which never ends) is an error that names the path, at line 0.
TEST(RunnerScript, WhatIsNotARegularFileIsAnError) {
  namespace fs = std::filesystem;
  // The process id and test name keep parallel runs out of each other's folder.
  fs::path dir =
      fs::temp_directory_path() / ("pw-script-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::create_directories(dir);
  std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    // Owning strings, since dir.string() returns a temporary that a const char* would outlive.
    std::string path, what;
  } cases[] = {
      {"/nonexistent/walk.txt", "No such file"},
      {dir.string(), "a folder"},
      {fifo, "not a regular file"},
      {"/dev/zero", "not a regular file"},
  };
  for (const Case& c : cases) {
    ParseError err;
    // Nothing opens the FIFO's write end, so a loader that opened it for a blocking read would
    // hang here instead of failing.
    EXPECT_FALSE(loadScript(c.path, &err)) << c.path;
    EXPECT_EQ(err.message().rfind(c.path + ":0: cannot read the script: ", 0), 0u) << err.message();
    EXPECT_NE(err.message().find(c.what), std::string::npos) << err.message();
  }
  // Reached even when a case fails, because EXPECT does not return; an ASSERT in the loop would
  // leave the folder behind.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pw::runner
