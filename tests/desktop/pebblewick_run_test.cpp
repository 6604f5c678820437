// End to end: the pebblewick executable run headless on small scripts. It must start the game,
// write a trace that reads back, give the same trace byte for byte on a second run, and stop
// with the documented exit statuses. Skipped when the executable has not been built.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace {

#ifdef PEBBLEWICK_EXE
const char* kExe = PEBBLEWICK_EXE;
#else
const char* kExe = "";
#endif

class PebblewickRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kExe)) GTEST_SKIP() << "pebblewick is not built";
    scratch = std::make_unique<pwtest::TempDir>();
    dir = scratch->path();
  }
  void TearDown() override { scratch.reset(); }

  std::string file(const std::string& name, const std::string& text = {}) {
    std::string p = (dir / name).string();
    if (!text.empty()) std::ofstream(p) << text;
    return p;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Runs the executable with the flags; returns its exit status, its standard error in *err.
  int run(const std::string& flags, std::string* err = nullptr, bool headless = true) {
    std::string errFile = file("stderr.txt");
    std::string cmd =
        std::string(headless ? "" : "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR ") +
        kExe + (headless ? " --headless" : "") + " --settings " + file("settings.json") + " " +
        flags + " 2>" + errFile + " >/dev/null";
    int rc = std::system(cmd.c_str());
    if (err) *err = read(errFile);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }

  std::unique_ptr<pwtest::TempDir> scratch;
  std::filesystem::path dir;
};

TEST_F(PebblewickRun, ScriptedRunTracesTheLaunchTheSameEveryTime) {
  std::string script = file("tiny.txt",
                            "# the title screen comes first\n"
                            "until lodingscreen 1\n"
                            "wait 0.5\n"
                            "tap 512 384\n"
                            "dump\n");
  std::string a = file("a.jsonl"), b = file("b.jsonl");
  ASSERT_EQ(run("--script " + script + " --trace " + a), 0);
  ASSERT_EQ(run("--script " + script + " --trace " + b), 0);
  std::string trace = read(a);
  EXPECT_EQ(trace, read(b));

  std::istringstream in(trace);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_FALSE(lines.empty());
  bool sawTitle = false, sawMusic = false, sawDump = false;
  for (const auto& j : lines) {
    sawTitle |= j["ev"] == "scene" && j["name"] == "lodingscreen";
    sawMusic |= j["ev"] == "music" && j["op"] == "play";
    sawDump |= j["ev"] == "dump" && !j["nodes"].empty();
  }
  EXPECT_TRUE(sawTitle);
  EXPECT_TRUE(sawMusic);
  EXPECT_TRUE(sawDump);
  EXPECT_EQ(lines.back()["ev"], "exit");
  EXPECT_EQ(lines.back()["status"], 0);
}

TEST_F(PebblewickRun, ExitStatuses) {
  std::string err;
  EXPECT_EQ(run("--script " + file("bad.txt", "wait 1\ntap 1\n"), &err), 2);
  EXPECT_NE(err.find("bad.txt:2: wrong number of arguments"), std::string::npos) << err;
  EXPECT_EQ(run("--script " + file("late.txt", "until no_such_view 0.1\n"), &err), 1);
  EXPECT_NE(err.find("late.txt:1: until no_such_view"), std::string::npos) << err;
  EXPECT_EQ(run("--window 1024by768", &err), 2);
  EXPECT_EQ(run("--scene no_such_view", &err), 2);
  EXPECT_NE(err.find("no_such_view"), std::string::npos) << err;
  EXPECT_EQ(run("--frames 3"), 0);
  // A window with nowhere to open it: the one line that says what to do, and nothing from the
  // display libraries before it.
  EXPECT_EQ(run("--frames 3", &err, false), 3);
  EXPECT_EQ(err, "pebblewick: no display: run with --headless, or under xvfb-run\n");
}

// Odd inputs at the edges of a run, each with its message and its exit status.
TEST_F(PebblewickRun, OddScriptsAndTraces) {
  struct Case {
    std::string flags;
    int status;
    std::string message;  // on standard error
  };
  const std::string ok = file("ok.txt", "wait 0.1\n");
  const Case cases[] = {
      {"--bogus", 2, "--bogus: unknown flag"},
      {"--script " + dir.string(), 2, ": cannot read the script: a folder"},
      {"--script " + file("bom.txt", "\xEF\xBB\xBFwait 0.1\n"), 0, ""},
      // The script's own #! line sets the scene (an unknown one stops the run).
      {"--script " + file("flags.txt", "#! --scene no_such_view\nwait 0.1\n"), 2, "no_such_view"},
      {"--script " + file("trace.txt", "#! --trace elsewhere.jsonl\n"), 2, "names a file"},
      {"--script " + ok + " --trace /dev/full", 5, "the trace is incomplete"},
      // What the last command makes is freed at exit (the sanitizer build checks for leaks).
      {"--scene bath_room_view --script " + file("back.txt", "wait 0.5\nkey back\n"), 0, ""},
      {"--scene room_view --script " + file("away.txt", "wait 0.5\nkey back\nbackground\n"), 0, ""},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(run(c.flags, &err), c.status) << c.flags << "\n" << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.flags << "\n" << err;
  }
  // What the settings say about their file at start-up is in the trace too.
  std::filesystem::create_directory(dir / "folder.json");
  std::string trace = file("settings-trace.jsonl");
  EXPECT_EQ(
      run("--settings " + (dir / "folder.json").string() + " --script " + ok + " --trace " + trace),
      0);
  EXPECT_NE(read(trace).find("\"ev\":\"log\",\"msg\":\"settings: cannot read"), std::string::npos)
      << read(trace);
}

// A game that ended itself starts again at `relaunch`: a second launch in the same trace, frames
// counting on; the commands between the end and the relaunch are skipped.
TEST_F(PebblewickRun, RelaunchStartsTheGameAgain) {
  std::string trace = file("relaunch.jsonl");
  // The main screen's back key ends the game.
  const std::string script = file("relaunch.txt",
                                  "wait 0.5\nkey back\ntap 1 1\nrelaunch\n"
                                  "until lodingscreen 1\nwait 1\n");
  ASSERT_EQ(run("--scene main_screen --script " + script + " --trace " + trace), 0);
  std::istringstream in(read(trace));
  std::vector<nlohmann::json> launches, titles;
  bool tapped = false;
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    if (j["ev"] == "log" && j["msg"] == "D/main: Pebblewick native library loaded")
      launches.push_back(j);
    if (j["ev"] == "scene" && j["name"] == "lodingscreen") titles.push_back(j);
    tapped |= j["ev"] == "script" && j["cmd"] == "tap 1 1";
  }
  ASSERT_EQ(launches.size(), 2u);
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[1]["f"], 30);  // in the frame of the back key that ended it
  EXPECT_FALSE(tapped);
}

// The monkey's script replays its run exactly: the same seed writes the same script, and playing
// it under the watch gives the monkey's trace line for line (only the exit's reason differs).
TEST_F(PebblewickRun, MonkeyScriptsReplayTheRun) {
  auto monkey = [&](const std::string& name) {
    std::string cmd = std::string(kExe) + " --monkey 150 --seed 5 --scene room_view --settings " +
                      file(name + "-settings.json") + " --monkey-script " + file(name + ".txt") +
                      " --trace " + file(name + ".jsonl") + " 2>/dev/null";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  };
  ASSERT_EQ(monkey("a"), 0);
  ASSERT_EQ(monkey("b"), 0);
  EXPECT_EQ(read(file("a.txt")), read(file("b.txt")));
  EXPECT_NE(read(file("a.txt")).find("#! --seed 5 --scene room_view"), std::string::npos);
  ASSERT_EQ(run("--watch --script " + file("a.txt") + " --trace " + file("replay.jsonl")), 0);
  auto withoutExit = [](std::string trace) {
    return trace.substr(0, trace.rfind("{\"t\"", trace.size() - 2));
  };
  std::string played = read(file("a.jsonl")), replayed = read(file("replay.jsonl"));
  EXPECT_GT(played.size(), 1000u);
  EXPECT_EQ(withoutExit(played), withoutExit(replayed));
}

// --check-assets decodes every picture and sound it meets and renders every letter in the fonts
// it meets, so a file cut short, a header that claims an enormous picture, a sound of random
// bytes, a cut font and a cut MP3 (which still decodes) are each listed by name (the real pack
// around them passes).
TEST_F(PebblewickRun, CheckAssetsDecodesEveryFile) {
  const char* pack = std::getenv("PEBBLEWICK_ASSETS");
  if (!pack || !std::filesystem::is_directory(pack)) GTEST_SKIP() << "no asset pack";
  namespace fs = std::filesystem;
  fs::path copy = dir / "pack";
  fs::create_directories(copy);
  for (const auto& e : fs::directory_iterator(pack))
    fs::create_symlink(e.path(), copy / e.path().filename());
  auto replace = [&](const std::string& name, const std::string& bytes) {
    fs::remove(copy / name);
    std::ofstream(copy / name, std::ios::binary) << bytes;
  };
  std::string png = read((fs::path(pack) / "bathview-bathroom-bg.png").string());
  replace("bathview-bathroom-bg.png", png.substr(0, png.size() / 2));
  std::string huge = png.substr(0, 33);  // signature and header, claiming 16384 x 16384
  for (int at : {16, 20}) huge.replace(at, 4, std::string("\0\0\x40\0", 4));
  replace("bathview-home-outside-bg.png", huge + png.substr(33));
  std::string noise;
  for (unsigned i = 0, x = 12345; i < 20000; ++i)
    noise += static_cast<char>((x = x * 1103515245 + 12345) >> 16);
  replace("background2_2final.mp3", noise);
  // Files that open and decode, but not to their end: the font and a sound cut in half.
  std::string font = read((fs::path(pack) / "arial.ttf").string());
  replace("arial.ttf", font.substr(0, font.size() / 2));
  std::string clap = read((fs::path(pack) / "Claping.mp3").string());
  replace("Claping.mp3", clap.substr(0, clap.size() / 2));

  std::string out = file("out.txt");
  std::string cmd = std::string(kExe) + " --check-assets --assets " + copy.string() +
                    " --settings " + file("settings.json") + " >" + out + " 2>/dev/null";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  std::string listed = read(out);
  for (const char* name : {"\"bathview-bathroom-bg.png\"", "\"bathview-home-outside-bg.png\"",
                           "\"background2_2final.mp3\"", "\"arial.ttf\"", "\"Claping.mp3\""})
    EXPECT_NE(listed.find(name), std::string::npos) << name << "\n" << listed;
  EXPECT_NE(listed.find("5 asset problems"), std::string::npos) << listed;
}

}  // namespace
