// The runner against a tiny test scene: when scripted touches arrive (frames and design points
// after the trip through window pixels), until and its timeout, the background, and the trace's
// lines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/audio.h"
#include "engine/bridge/native_bridge.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/observer.h"
#include "engine/platform/input_router.h"
#include "engine/render/gl_renderer.h"
#include "engine/runner/runner.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "tests/support/temp_dir.h"

namespace pw::runner {
namespace {

struct Seen {
  std::string what;
  uint64_t frame;
  Vec2 at;  // design points
  // Points went to window pixels and back: equal to a thousandth of a point.
  bool operator==(const Seen& o) const {
    return what == o.what && frame == o.frame && at.distance(o.at) < 1e-3f;
  }
};

std::ostream& operator<<(std::ostream& o, const Seen& s) {
  return o << s.what << "@" << s.frame << "(" << s.at.x << "," << s.at.y << ")";
}

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::instance().reset();
    InputRouter::reset();
    Audio::reset();
    NativeBridge::install(nullptr);
    setLogQuiet(true);
  }
  void TearDown() override {
    Director::instance().reset();
    InputRouter::reset();
    setLogQuiet(false);
  }

  // A named scene that records what its touch and key listeners get. A touch begin also makes
  // the calls a game would (an effect and a bridge query), so that they land in the trace.
  Scene* probeScene(const std::string& name) {
    Scene* s = Scene::create();
    s->setName(name);
    TouchListener l;
    l.began = [this](Touch& t) {
      seen.push_back({"began", Director::instance().frame(), t.location()});
      Audio::setEffectsVolume(0.5f);
      NativeBridge::instance().callStaticString("Probe", "isReady", "()Ljava/lang/String;");
      return true;
    };
    l.moved = [this](Touch& t) {
      seen.push_back({"moved", Director::instance().frame(), t.location()});
    };
    l.ended = [this](Touch& t) {
      seen.push_back({"ended", Director::instance().frame(), t.location()});
    };
    Director::instance().eventDispatcher().addTouchListener(s, l);
    Director::instance().eventDispatcher().addKeyListener(
        s, KeyListener{[this](KeyCode) {
          seen.push_back({"back", Director::instance().frame(), {}});
        }});
    return s;
  }

  // The test's launch: a window of `window` pixels over the 1024 x 768 design space and the probe
  // scene "first", which hands over to "second" after half a second.
  int launch() {
    auto view = std::make_unique<View>("test", window);
    view->setDesignResolution(Size(1024, 768));
    Director::instance().setView(std::move(view));
    Scene* first = probeScene("first");
    if (handover)
      first->scheduleOnce(
          "handover", [this](float) { Director::instance().replaceScene(probeScene("second")); },
          0.5f);
    Director::instance().runWithScene(first);
    return kExitOk;
  }

  RunResult run(const std::string& text, const std::string& file = "test.txt") {
    ParseError err;
    auto script = parseScript(text, file, &err);
    EXPECT_TRUE(script) << err.message();
    HeadlessOptions o;
    o.script = script ? &*script : nullptr;
    o.trace = &trace;
    o.hooks = hooks;
    o.maxFrames = maxFrames;
    o.launch = [this] { return launch(); };
    return runHeadless(o);
  }

  std::vector<nlohmann::json> traceLines() const {
    std::vector<nlohmann::json> out;
    std::istringstream in(trace.str());
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  std::vector<nlohmann::json> linesOf(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (auto& j : traceLines())
      if (j["ev"] == ev) out.push_back(j);
    return out;
  }

  Size window{2048, 1536};
  bool handover = true;
  RunnerHooks hooks;
  uint64_t maxFrames = 0;
  std::ostringstream trace;
  std::vector<Seen> seen;
};

TEST_F(RunnerTest, TouchesArriveInTheirFramesAtTheirDesignPoints) {
  handover = false;  // one scene holds the touch throughout
  RunResult r =
      run("tap 100 200\n"
          "wait 0.1\n"
          "down 0 0\n"
          "move 100 50 0.5 5\n"  // events 6 frames apart, the last one at (100, 50)
          "move 10 10\n"         // one event, at once
          "up\n"
          "down 0 0\n"
          "move 60 30 0.05\n"  // no count: one event a frame
          "up\n");
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(r.reason, "script");
  const std::vector<Seen> want = {
      {"began", 0, {100, 200}}, {"ended", 1, {100, 200}}, {"began", 7, {0, 0}},
      {"moved", 13, {20, 10}},  {"moved", 19, {40, 20}},  {"moved", 25, {60, 30}},
      {"moved", 31, {80, 40}},  {"moved", 37, {100, 50}}, {"moved", 37, {10, 10}},
      {"ended", 37, {10, 10}},  {"began", 37, {0, 0}},    {"moved", 38, {20, 10}},
      {"moved", 39, {40, 20}},  {"moved", 40, {60, 30}},  {"ended", 40, {60, 30}},
  };
  EXPECT_EQ(seen, want);
}

TEST_F(RunnerTest, MoreMovesThanFramesShareFrames) {
  run("down 0 0\nmove 40 0 0.05 4\nup\n");
  std::vector<uint64_t> frames;
  for (const Seen& s : seen)
    if (s.what == "moved") frames.push_back(s.frame);
  EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 2, 3}));
  EXPECT_EQ(seen.back(), (Seen{"ended", 3, {40, 0}}));
}

TEST_F(RunnerTest, UntilWaitsForTheSceneOrFailsAfterItsTime) {
  RunResult ok = run("until first\nuntil second 1\nquit\nwait 5\n");
  EXPECT_EQ(ok.status, kExitOk);
  EXPECT_EQ(ok.reason, "quit");
  // The half-second timer started at launch fires in frame 29; the new scene runs from frame 30.
  EXPECT_EQ(Director::instance().frame(), 30u);

  trace.str("");
  SetUp();
  RunResult late = run("until second 0.25\nwait 10\n");
  EXPECT_EQ(late.status, kExitFailed);
  EXPECT_EQ(late.reason, "until");
  EXPECT_EQ(Director::instance().frame(), 15u);
  auto logs = linesOf("log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0]["msg"].get<std::string>().find("test.txt:1: until second"), std::string::npos);
  EXPECT_NE(logs[0]["msg"].get<std::string>().find("first"), std::string::npos);
  EXPECT_EQ(traceLines().back()["status"], kExitFailed);
}

TEST_F(RunnerTest, NoFramesRunWhileTheFrameLoopIsStopped) {
  hooks.background = [] { Director::instance().stopAnimation(); };
  hooks.foreground = [] { Director::instance().startAnimation(); };
  RunResult r = run("wait 0.05\nbackground\nwait 2\nuntil second 1\n");
  EXPECT_EQ(r.status, kExitFailed);
  EXPECT_EQ(Director::instance().frame(), 3u);

  trace.str("");
  SetUp();
  r = run("background\nwait 2\nforeground\nwait 0.05\n");
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(Director::instance().frame(), 3u);
  auto ops = linesOf("director");
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0]["op"], "stop_animation");
  EXPECT_EQ(ops[1]["op"], "start_animation");
}

TEST_F(RunnerTest, FrameLimitAndNoScript) {
  HeadlessOptions o;
  o.trace = &trace;
  o.maxFrames = 10;
  o.launch = [this] { return launch(); };
  EXPECT_EQ(runHeadless(o).reason, "frames");
  EXPECT_EQ(Director::instance().frame(), 10u);

  maxFrames = 4;
  RunResult r = run("wait 1\n");
  EXPECT_EQ(r.reason, "frames");
  EXPECT_EQ(traceLines().back()["reason"], "frames");
}

TEST_F(RunnerTest, AFailedScreenshotIsReportedAndTheRunGoesOn) {
  hooks.screenshot = [](const std::string& file, std::string* error) {
    *error = "no headless GL here";
    return file == "ok.png";
  };
  RunResult r = run("screenshot ok.png\nscreenshot shot.png\nwait 0.05\n");
  EXPECT_EQ(r.status, kExitOk);
  auto logs = linesOf("log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["msg"], "test.txt:2: screenshot shot.png not written: no headless GL here");
  EXPECT_EQ(Director::instance().frame(), 3u);
}

// Where a script's screenshots may go: below the script's own folder (or the one the command line
// names), through plain folders, onto nothing but a regular file, which is replaced whole. Links,
// FIFOs and missing folders are refused by name and left as they are; nothing blocks.
TEST_F(RunnerTest, ScreenshotsStayBelowTheirFolder) {
  namespace fs = std::filesystem;
  pwtest::TempDir scratch;
  const fs::path dir = scratch.path();
  fs::create_directories(dir / "outside");
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "outside" / "target.png") << "theirs";
  std::ofstream(dir / "old.png") << "old";
  fs::create_symlink(dir / "outside" / "target.png", dir / "link.png");
  fs::create_symlink(dir / "outside", dir / "linkdir");
  ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0600), 0);
  hooks.screenshot = [](const std::string& file, std::string* error) {
    return writePng(file, 2, 2, std::vector<uint8_t>(16, 255), error);
  };
  auto played = [&](const std::string& line, const std::string& shots) {
    trace.str("");
    hooks.shots = shots;
    run(line + "\n", (dir / "s.txt").string());
    auto logs = linesOf("log");
    return logs.empty() ? std::string() : logs[0]["msg"].get<std::string>();
  };
  auto isPng = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    return head == "\x89PNG";
  };
  struct Case {
    const char* line;
    std::string shots;
    const char* log;  // part of the message; empty: written
    fs::path written;
  };
  const std::string shots = (dir / "shots").string();
  fs::create_directories(shots);
  const Case cases[] = {
      {"screenshot old.png", "", "", dir / "old.png"},
      {"screenshot sub/new.png", "", "", dir / "sub" / "new.png"},
      {"screenshot ./sub/dot.png", "", "", dir / "sub" / "dot.png"},
      {"screenshot a.png", shots, "", dir / "shots" / "a.png"},
      {"screenshot link.png", "", "link.png is a symbolic link; left alone", {}},
      {"screenshot linkdir/x.png", "", "linkdir is a symbolic link; left alone", {}},
      {"screenshot fifo.png", "", "fifo.png is not a regular file; left alone", {}},
      {"screenshot old.png/x.png", "", "old.png is not a folder", {}},
      {"screenshot missing/x.png", "", "missing: No such file or directory", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string log = played(c.line, c.shots);
    if (*c.log) {
      EXPECT_NE(log.find(c.log), std::string::npos) << log;
    } else {
      EXPECT_EQ(log, "");
      EXPECT_TRUE(isPng(c.written));
    }
  }
  EXPECT_FALSE(fs::exists(dir / "a.png"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
  EXPECT_FALSE(fs::exists(dir / "outside" / "x.png"));
  EXPECT_TRUE(fs::is_fifo(dir / "fifo.png"));
  std::ifstream theirs(dir / "outside" / "target.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(theirs), {}), "theirs");
  for (auto& e : fs::recursive_directory_iterator(dir))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(RunnerTest, TraceLinesAreWellFormedAndInOrder) {
  RunResult r = run("tap 512 384\nkey back\nwait 0.5\ndump\n");
  ASSERT_EQ(r.status, kExitOk);
  const std::string text = trace.str();
  std::istringstream in(text);
  uint64_t lastFrame = 0;
  std::vector<std::string> kinds;
  for (std::string line; std::getline(in, line);) {
    // Every line leads with the game time to 3 decimals, the frame and the kind.
    auto j = nlohmann::json::parse(line);
    uint64_t f = j["f"];
    char head[64];
    std::snprintf(head, sizeof head, "{\"t\":%.3f,\"f\":%llu,\"ev\":", f / 60.0,
                  static_cast<unsigned long long>(f));
    EXPECT_EQ(line.rfind(head, 0), 0u) << line;
    EXPECT_GE(f, lastFrame) << line;
    lastFrame = f;
    kinds.push_back(j["ev"]);
  }
  const std::vector<std::string> want = {"script", "touch",  "effect", "ad",   "touch", "script",
                                         "key",    "script", "script", "dump", "exit"};
  EXPECT_EQ(kinds, want);

  auto lines = traceLines();
  EXPECT_EQ(lines[0]["cmd"], "tap 512 384");
  EXPECT_EQ(lines[0]["line"], 1);
  EXPECT_EQ(lines[1]["op"], "began");
  EXPECT_EQ(lines[1]["x"], 512);
  EXPECT_EQ(lines[1]["to"], "game");
  EXPECT_EQ(lines[2]["op"], "volume");
  EXPECT_EQ(lines[2]["value"], 0.5);
  EXPECT_EQ(lines[3]["method"], "isReady");
  EXPECT_EQ(lines[3]["found"], false);
  EXPECT_FALSE(lines[3].contains("ret"));
  EXPECT_EQ(lines[4]["f"], 1);
  EXPECT_EQ(lines[6]["key"], "back");
  EXPECT_EQ(lines[9]["scene"], "second");
  EXPECT_EQ(lines[10]["status"], 0);
  EXPECT_EQ(lines[10]["reason"], "script");
  EXPECT_EQ(seen[2].what, "back");
}

TEST_F(RunnerTest, DumpListsNodesInDrawingOrder) {
  hooks.screenshot = nullptr;
  auto addNodes = [] {
    Scene* s = Director::instance().runningScene();
    Node* behind = Node::create();
    behind->setName("behind");
    s->addChild(behind, -1);
    Sprite* front = Sprite::create();
    front->setPosition(10.5f, 20);
    front->setScale(0.4f, 2);
    front->setOpacity(128);
    front->setVisible(false);
    front->setFlippedX(true);
    front->setAnchorPoint({0.25f, 1});
    front->setColor({255, 120, 0});
    s->addChild(front, 2, 7);
    Node* child = Node::create();
    child->setContentSize(Size(4, 6));
    child->setRotation(-30);
    front->addChild(child);
  };
  HeadlessOptions o;
  ParseError err;
  auto script = parseScript("dump\n", "d.txt", &err);
  o.script = &*script;
  o.trace = &trace;
  o.launch = [&] {
    launch();
    addNodes();
    return kExitOk;
  };
  runHeadless(o);
  auto dumps = linesOf("dump");
  ASSERT_EQ(dumps.size(), 1u);
  const auto& nodes = dumps[0]["nodes"];
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(nodes[0]["name"], "behind");
  EXPECT_EQ(nodes[0]["z"], -1);
  EXPECT_EQ(nodes[1]["type"], "scene");
  EXPECT_TRUE(nodes[1]["parent"].is_null());
  EXPECT_EQ(nodes[0]["parent"], nodes[1]["id"]);
  const auto& front = nodes[2];
  EXPECT_EQ(front["type"], "sprite");
  EXPECT_EQ(front["tag"], 7);
  EXPECT_EQ(front["image"], "");
  EXPECT_EQ(front["x"], 10.5);
  EXPECT_EQ(front["opacity"], 128);
  EXPECT_EQ(front["visible"], false);
  // What a tester needs to check a mirrored, tinted picture.
  EXPECT_EQ(front["flip_x"], true);
  EXPECT_EQ(front["flip_y"], false);
  EXPECT_EQ(front["anchor"], nlohmann::json::parse("[0.25,1]"));
  EXPECT_EQ(front["color"], nlohmann::json::parse("[255,120,0]"));
  EXPECT_FALSE(nodes[3].contains("flip_x"));  // not a sprite
  EXPECT_EQ(nodes[3]["parent"], front["id"]);
  EXPECT_EQ(nodes[3]["rot"], -30);
  EXPECT_EQ(nodes[3]["box"].size(), 4u);
  EXPECT_FALSE(nodes[3].contains("name"));
  EXPECT_FALSE(nodes[3].contains("tag"));
  // Floats are written in their shortest form: a scale of 0.4f reads 0.4, not 0.4000000059604645.
  EXPECT_NE(trace.str().find("\"sx\":0.4,"), std::string::npos);
}

}  // namespace
}  // namespace pw::runner

namespace pw::runner {
namespace {

// A scene without a class name takes the class last announced before it started running; a
// layer announced later on top of it (a popup) does not rename it.
TEST(RunnerSceneTracker, UnnamedScenesTakeTheLastAnnouncedClass) {
  Director& d = Director::instance();
  d.reset();
  d.setView(std::make_unique<View>("test", Size(1024, 768)));
  SceneTracker scenes;
  Observers::scene("walk_view");
  d.runWithScene(Scene::create());
  Observers::scene("popup_layer");  // before anyone asked which scene runs
  d.tick(1.0 / 60);
  EXPECT_EQ(scenes.current(), "walk_view");
  Observers::scene("menu_view");
  d.replaceScene(Scene::create());
  d.tick(1.0 / 60);
  EXPECT_EQ(scenes.current(), "menu_view");
  d.reset();
}

}  // namespace
}  // namespace pw::runner
