// The fixture every game test builds on: a fresh engine with a 1024 x 768 headless view (no GL),
// the recording audio backend, a recording native bridge with configurable answers, a settings
// file of the test's own and a log of every engine event stamped with frame and game time.
// Scenes are made through the navigation table and driven by the fixed 1/60 s clock; touches are
// given in design points and go through the engine's dispatcher like real ones.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/globals.h"
#include "engine/assets/assets.h"
#include "engine/assets/image_cache.h"
#include "engine/audio/audio.h"
#include "engine/bridge/native_bridge.h"
#include "engine/core/director.h"
#include "engine/core/observer.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "engine/storage/settings.h"
#include "tests/support/temp_dir.h"

namespace pwtest {

// One engine event as the log keeps it. kind: scene, music, effect, setting, director, ad, log.
//   scene: name = class; music/effect: op, name = file, loop, value; setting: op, name = key,
//   value "true"/"false"; director: op; ad: name = method, op = signature, args (JSON text),
//   value = the answer of a query, found; log: name = the message.
struct Event {
  std::string kind{}, op{}, name{}, value{}, args{};
  std::optional<bool> loop{};
  bool found = true;
  uint64_t frame = 0;
  double time = 0;
};

class EventLog : public pw::EngineObserver {
 public:
  std::vector<Event> events;

  void onScene(const std::string& className) override { add({"scene", "", className}); }
  void onAudio(const pw::AudioEvent& e) override {
    Event ev{e.channel, e.op, e.file};
    ev.loop = e.loop;
    if (e.value) ev.value = number(*e.value);
    if (e.id) ev.args = std::to_string(*e.id);
    add(std::move(ev));
  }
  void onSetting(const std::string& op, const std::string& key, bool value) override {
    add({"setting", op, key, value ? "true" : "false"});
  }
  void onDirector(const std::string& op) override { add({"director", op}); }
  void onLog(const std::string& msg) override { add({"log", "", msg}); }
  void onAd(const std::string& method, const std::string& sig, const std::string& argsJson,
            const std::optional<std::string>& ret, bool found) override {
    Event ev{"ad", sig, method, ret.value_or(""), argsJson};
    ev.found = found;
    add(std::move(ev));
  }

  static std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
  }

 private:
  void add(Event e) {
    e.frame = pw::Director::instance().frame();
    e.time = pw::Director::instance().time();
    events.push_back(std::move(e));
  }
};

// The platform side of the ad SDK as tests see it: every call is recorded (the engine's bridge
// front reports it to the observers); queries answer from a table by method name, "" for a
// method not in the table. A method in `missing` fails its lookup.
class RecordingBridge : public pw::NativeBridge {
 public:
  struct Call {
    std::string cls, method, sig;
    std::vector<pw::BridgeArg> args;
  };
  std::vector<Call> calls;
  std::map<std::string, std::string> answers = {
      {"bannerHeight", "0"}, {"isIconLoaded", "NO"}, {"isAlertLoaded", "NO"}};
  std::set<std::string> missing;

  bool callStaticVoid(const std::string& cls, const std::string& method, const std::string& sig,
                      const std::vector<pw::BridgeArg>& args) override {
    calls.push_back({cls, method, sig, args});
    return !missing.count(method);
  }
  std::optional<std::string> callStaticString(const std::string& cls, const std::string& method,
                                              const std::string& sig) override {
    calls.push_back({cls, method, sig, {}});
    if (missing.count(method)) return std::nullopt;
    auto it = answers.find(method);
    return it == answers.end() ? std::string() : it->second;
  }

  // The calls of one method, in order.
  std::vector<Call> callsOf(const std::string& method) const {
    std::vector<Call> out;
    for (const auto& c : calls)
      if (c.method == method) out.push_back(c);
    return out;
  }
  std::vector<std::string> methods() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.method);
    return out;
  }
  static std::vector<int> ints(const Call& c) {
    std::vector<int> out;
    for (const auto& a : c.args)
      if (auto* i = std::get_if<int>(&a)) out.push_back(*i);
    return out;
  }
};

class SceneHarness : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  void SetUp() override {
    pw::Director::instance().reset();
    pw::ImageCache::instance().purge();
    pw::Assets::clearProblems();
    if (const char* dir = std::getenv("PEBBLEWICK_ASSETS")) pw::Assets::setRoot(dir);
    pw::Audio::reset();
    auto audio = std::make_unique<pw::RecordingAudioBackend>();
    audio_ = audio.get();
    pw::Audio::setBackend(std::move(audio));
    auto bridge = std::make_unique<RecordingBridge>();
    bridge_ = bridge.get();
    pw::NativeBridge::install(std::move(bridge));
    pw::Random::seed(1);

    scratch_ = std::make_unique<pwtest::TempDir>();
    settingsPath_ = scratch_->file("settings.json");
    pw::Settings::instance().open(settingsPath_);

    ResolutionSize = pw::Size();
    Device_Resosultion_Height = 768;
    for (auto*& slot : Level_) slot = nullptr;
    next_level = open_check = 0;
    StoreiconadX = StoreiconadY = 0;

    setWindow(1024, 768);
    pw::Observers::add(&log_);
  }

  void TearDown() override {
    pw::Observers::remove(&log_);
    pw::Director::instance().reset();
    pw::NativeBridge::install(std::make_unique<pw::NoneBridge>());
    bridge_ = nullptr;
    scratch_.reset();
  }

  // A headless view of w x h pixels with the 1024 x 768 design resolution (exact fit).
  void setWindow(float w, float h) {
    auto view = std::make_unique<pw::View>("test", pw::Size(w, h));
    view->setDesignResolution(pw::Size(1024, 768));
    pw::Director::instance().setView(std::move(view));
    Device_Resosultion_Height = h;
  }

  // Makes the class's scene through the navigation table and runs it; false when it is absent.
  bool run(const std::string& className) {
    pw::Scene* scene = pebblewick_create_scene(className);
    if (!scene) return false;
    pw::Director::instance().runWithScene(scene);
    return true;
  }
  void stepFrames(int n) {
    for (int i = 0; i < n; ++i) pw::Director::instance().tick(kFrame);
  }
  void step(double seconds) { stepFrames(static_cast<int>(std::lround(seconds * 60))); }
  // The class name of the running scene ("" when none).
  std::string runningClass() const {
    pw::Scene* s = pw::Director::instance().runningScene();
    return s ? s->name() : "";
  }

  // Touches in design points, through the dispatcher as the platform delivers them.
  void down(float x, float y, int id = 1) { dispatcher().touchBegan(id, toView(x, y)); }
  void move(float x, float y, int id = 1) { dispatcher().touchMoved(id, toView(x, y)); }
  void up(float x, float y, int id = 1) { dispatcher().touchEnded(id, toView(x, y)); }
  // Down, one frame, up.
  void tap(float x, float y) {
    down(x, y);
    stepFrames(1);
    up(x, y);
  }
  void keyBack() { dispatcher().keyReleased(pw::KeyCode::Back); }

  std::vector<Event> findEvents(const std::string& kind,
                                const std::function<bool(const Event&)>& filter = {}) const {
    std::vector<Event> out;
    for (const auto& e : log_.events)
      if (e.kind == kind && (!filter || filter(e))) out.push_back(e);
    return out;
  }
  void clearEvents() { log_.events.clear(); }

  static bool haveAssets() {
    const char* dir = std::getenv("PEBBLEWICK_ASSETS");
    return dir && std::filesystem::is_directory(dir);
  }

  RecordingBridge& bridge() { return *bridge_; }
  pw::RecordingAudioBackend& audio() { return *audio_; }
  EventLog& log() { return log_; }
  const std::string& settingsPath() const { return settingsPath_; }

 private:
  static pw::EventDispatcher& dispatcher() { return pw::Director::instance().eventDispatcher(); }
  static pw::Vec2 toView(float x, float y) {
    return pw::Director::instance().convertToUI(pw::Vec2(x, y));
  }

  EventLog log_;
  RecordingBridge* bridge_ = nullptr;
  pw::RecordingAudioBackend* audio_ = nullptr;
  std::unique_ptr<pwtest::TempDir> scratch_;
  std::string settingsPath_;
};

// Pictures are prepared ahead while it lives, as where a window draws (headless runs prepare
// nothing); the screens' ways into the next scene are checked under it.
struct PreparingPictures {
  PreparingPictures() { pw::ImageCache::instance().setPreparing(true); }
  ~PreparingPictures() { pw::ImageCache::instance().setPreparing(false); }
  PreparingPictures(const PreparingPictures&) = delete;
  PreparingPictures& operator=(const PreparingPictures&) = delete;
};

}  // namespace pwtest

// Skips the test when the asset pack (env PEBBLEWICK_ASSETS) is not there.
#define PW_REQUIRE_ASSETS()                                                      \
  do {                                                                           \
    if (!::pwtest::SceneHarness::haveAssets())                                   \
      GTEST_SKIP() << "asset pack missing: set PEBBLEWICK_ASSETS to its folder"; \
  } while (0)
