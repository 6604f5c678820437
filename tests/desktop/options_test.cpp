// The executable's flags: values read, defaults kept, and bad flags named in the error.
#include "platform/desktop/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace desktop {
namespace {

// Runs the flag parser in-process on argument lists shaped like those main receives. The helper
// puts a program name at index 0, so a test lists just its flags, and returns the parser's
// optional: filled when the flags are accepted, empty when they are refused, with the reason in
// *error. The last test builds its own argv instead, because withScriptFlags takes the script's
// flags beside the command line's.
std::optional<Options> parse(std::vector<const char*> args, std::string* error) {
  // args is a copy, so the insert leaves the caller's list alone; BadFlagsAreNamed still prints
  // c.args[0] as the flag, not the program name.
  args.insert(args.begin(), "pebblewick");
  return parseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(DesktopOptions, ReadsEveryFlag) {
  std::string error;
  auto o = parse({"--headless", "--script",        "s.txt",     "--trace",
                  "-",          "--seed",          "42",        "--settings",
                  "set.json",   "--window",        "1920x1080", "--scene",
                  "robot_view", "--next-level",    "5",         "--ads",
                  "none",       "--banner-height", "90",        "--banner-delay",
                  "0.5",        "--icon-ad",       "no",        "--interstitial-seconds",
                  "0",          "--frames",        "600",       "--assets",
                  "/tmp/pack",  "--check-assets",  "--shots",   "pictures"},
                 &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_TRUE(o->checkAssets);
  EXPECT_EQ(o->script, "s.txt");
  EXPECT_EQ(o->trace, "-");
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->settings, "set.json");
  EXPECT_EQ(o->windowW, 1920);
  EXPECT_EQ(o->windowH, 1080);
  EXPECT_EQ(o->scene, "robot_view");
  EXPECT_EQ(o->shots, "pictures");
  EXPECT_EQ(o->nextLevel, 5);
  EXPECT_FALSE(o->adsSim);
  EXPECT_EQ(o->ads.bannerHeight, 90);
  EXPECT_EQ(o->ads.bannerDelay, 0.5);
  EXPECT_FALSE(o->ads.iconAdLoaded);
  EXPECT_EQ(o->ads.interstitialSeconds, 0);
  EXPECT_EQ(o->frames, 600u);
  EXPECT_EQ(o->assets, "/tmp/pack");

  auto d = parse({}, &error);
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->headless);
  EXPECT_EQ(d->windowW, 1024);
  EXPECT_EQ(d->windowH, 768);
  EXPECT_TRUE(d->adsSim);
  EXPECT_EQ(d->ads.bannerHeight, 50);
  EXPECT_EQ(d->ads.bannerDelay, 2);
  EXPECT_TRUE(d->ads.iconAdLoaded);
  EXPECT_EQ(d->ads.interstitialSeconds, 3);
}

TEST(DesktopOptions, BadFlagsAreNamed) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--window", "1024"}, "--window: bad value \"1024\""},
      {{"--window", "0x768"}, "--window: bad value"},
      {{"--seed", "-1"}, "--seed: bad value"},
      {{"--ads", "real"}, "--ads: bad value \"real\""},
      {{"--icon-ad", "maybe"}, "--icon-ad: bad value"},
      {{"--banner-delay", "-2"}, "--banner-delay: bad value"},
      {{"--script"}, "--script: needs a value"},
      {{"--fullscreen", "1"}, "--fullscreen: unknown flag"},
      {{"level.txt"}, "level.txt: unknown flag"},
      // Unknown wherever it stands: last, or where a value could follow.
      {{"--headless", "--bogus"}, "--bogus: unknown flag"},
      {{"--bogus", "--headless"}, "--bogus: unknown flag"},
      {{"--monkey", "many"}, "--monkey: bad value"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a message left by an earlier case cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(parse(c.args, &error)) << c.args[0];
    // rfind from position 0 can match only at the start, so this is a prefix test: "--seed: bad
    // value" passes whatever follows it.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

// A script's "#!" flags come first; the command line's own flags win over them; flags that name
// files stay with the command line.
TEST(DesktopOptions, ScriptFlagsUnderTheCommandLine) {
  std::vector<const char*> argv = {"pebblewick", "--headless",      "--script",
                                   "s.txt",      "--banner-height", "7"};
  std::string error;
  auto o = withScriptFlags(static_cast<int>(argv.size()), argv.data(),
                           {"--scene", "level_screen", "--banner-height", "0"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->script, "s.txt");
  EXPECT_EQ(o->scene, "level_screen");
  EXPECT_EQ(o->ads.bannerHeight, 7);

  for (const char* fileFlag : {"--trace", "--settings", "--script", "--monkey-script", "--shots"}) {
    EXPECT_FALSE(
        withScriptFlags(static_cast<int>(argv.size()), argv.data(), {fileFlag, "x"}, &error));
    EXPECT_EQ(error.rfind(std::string(fileFlag) + ": names a file", 0), 0u) << error;
  }
  // Nor can a script turn its own run into a monkey run or an asset check.
  const std::vector<std::vector<std::string>> otherRuns = {{"--monkey", "500"}, {"--check-assets"}};
  for (const auto& flags : otherRuns) {
    EXPECT_FALSE(withScriptFlags(static_cast<int>(argv.size()), argv.data(), flags, &error));
    EXPECT_EQ(error.rfind(flags[0] + ": makes another kind of run", 0), 0u) << error;
  }
  EXPECT_FALSE(withScriptFlags(static_cast<int>(argv.size()), argv.data(), {"--bogus"}, &error));
  EXPECT_EQ(error.rfind("--bogus: unknown flag", 0), 0u) << error;
}

}  // namespace
}  // namespace desktop
