#include "engine/runner/monkey.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/platform/input_router.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace pw::runner {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr float kDesignW = 1024, kDesignH = 768;
// Fingers 0 and 1 play taps and drags within one event; fingers from 2 on may rest across events.
constexpr int kFirstRestingFinger = 2, kRestingFingers = 3;

Director& director() {
  return Director::instance();
}

// Processor time of this thread: a frame's own cost, which a busy machine does not inflate (the
// suite runs many processes at once), while a frame that loops for ever still runs it up.
double threadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Candidate {
  Rect box;              // in design points, inside the screen
  const Node* listener;  // the nearest node up the tree with a touch listener, if any
};

// Every visible node of some size on screen, with the listener it sits under; `owners` gets the
// listening nodes in drawing order (the last one is the first to get a touch).
void collect(const Node& n, const Node* listener, std::vector<Candidate>& out,
             std::vector<const Node*>& owners) {
  if (!n.isVisible()) return;
  if (director().eventDispatcher().hasTouchListener(&n)) {
    listener = &n;
    owners.push_back(&n);
  }
  Size s = n.contentSize();
  if (s.width > 0 && s.height > 0 && n.opacity() > 0) {
    Rect r = n.nodeToWorldTransform().applyRect(Rect(0, 0, s.width, s.height));
    float x0 = std::max(r.minX(), 0.0f), y0 = std::max(r.minY(), 0.0f);
    float x1 = std::min(r.maxX(), kDesignW), y1 = std::min(r.maxY(), kDesignH);
    // Whole-screen backgrounds are no better a target than anywhere.
    bool whole = x1 - x0 >= kDesignW * 0.9f && y1 - y0 >= kDesignH * 0.9f;
    if (x1 > x0 && y1 > y0 && !whole) out.push_back({Rect(x0, y0, x1 - x0, y1 - y0), listener});
  }
  for (const Node* c : n.children()) collect(*c, listener, out, owners);
}

}  // namespace

namespace {
void eachNode(const Node& n, const std::function<void(const Node&)>& fn) {
  fn(n);
  for (const Node* c : n.children()) eachNode(*c, fn);
}

std::string describe(const Node& n) {
  std::string s = "node " + std::to_string(n.id());
  if (!n.name().empty()) s += " \"" + n.name() + "\"";
  if (auto* sprite = dynamic_cast<const Sprite*>(&n)) s += " (" + sprite->imageName() + ")";
  return s;
}
}  // namespace

std::vector<uint64_t> Watch::atPassingMarker() const {
  std::vector<uint64_t> ids;
  Scene* s = director().runningScene();
  if (o_.passing.from < 0 || !s) return ids;
  eachNode(*s, [&](const Node& n) {
    if (n.opacity() == o_.passing.from) ids.push_back(n.id());
  });
  std::sort(ids.begin(), ids.end());
  return ids;
}

void Watch::checkPassing(const std::vector<uint64_t>& before, uint64_t frame) {
  Scene* s = director().runningScene();
  if (before.empty() || !s) return;
  eachNode(*s, [&](const Node& n) {
    if (!what_.empty() || n.opacity() != o_.passing.to ||
        !std::binary_search(before.begin(), before.end(), n.id()))
      return;
    what_ = describe(n) + " went from opacity " + std::to_string(o_.passing.from) + " to " +
            std::to_string(o_.passing.to) + " in frame " + std::to_string(frame) +
            "'s actions: it showed " + std::to_string(o_.passing.from) +
            " on its way, where a finger could take it";
  });
}

bool Watch::tick(double dt) {
  if (!what_.empty()) return false;
  Director& d = director();
  const std::vector<uint64_t> passing = atPassingMarker();
  const uint64_t frame = d.frame();
  const double start = threadSeconds();
  try {
    d.tick(dt);
  } catch (const std::exception& e) {
    what_ = std::string("an exception left frame ") + std::to_string(d.frame()) + ": " + e.what();
    return false;
  } catch (...) {
    what_ = "an exception of unknown type left frame " + std::to_string(d.frame());
    return false;
  }
  double took = threadSeconds() - start;
  checkPassing(passing, frame);
  if (!what_.empty()) return false;
  if (took > o_.slowFrameSeconds) {
    what_ = "frame " + std::to_string(d.frame() - 1) + " took " + std::to_string(took) +
            " s of processor time";
    return false;
  }
  if (o_.check) {
    if (std::string fault = o_.check(); !fault.empty()) {
      what_ = "frame " + std::to_string(d.frame() - 1) + ": " + fault;
      return false;
    }
  }
  bool alone = d.isPaused() && !(o_.popupShown && o_.popupShown());
  pausedAlone_ = alone ? pausedAlone_ + 1 : 0;
  if (pausedAlone_ >= o_.stuckFrames) {
    what_ = "stuck: the game has been paused with no popup on screen for " +
            std::to_string(pausedAlone_) + " frames (frame " + std::to_string(d.frame()) + ")";
    return false;
  }
  return true;
}

bool Watch::afterForeground() {
  if (what_.empty() && !director().isAnimating())
    what_ = "stuck: the frame loop is still stopped after the game came back (frame " +
            std::to_string(director().frame()) + ")";
  return what_.empty();
}

std::function<void()> Watch::foreground() {
  return [this] {
    if (Application* app = Application::instance()) app->applicationWillEnterForeground();
    afterForeground();
  };
}

Monkey::Monkey(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

uint32_t Monkey::next() {
  // splitmix64: small, fast and the same everywhere.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

Vec2 Monkey::target() {
  std::vector<Candidate> nodes;
  std::vector<const Node*> owners;
  if (Scene* s = director().runningScene()) collect(*s, nullptr, nodes, owners);
  // The nodes of the topmost listener (a popup over its level) weigh most, then those of any
  // listener, then the rest.
  const Node* top = owners.empty() ? nullptr : owners.back();
  auto weight = [top](const Candidate& c) {
    return c.listener == top && top ? 8 : c.listener ? 2 : 1;
  };
  int total = 0;
  for (const Candidate& c : nodes) total += weight(c);
  if (total > 0 && below(10) < 7) {
    int pick = below(total);
    for (const Candidate& c : nodes) {
      if ((pick -= weight(c)) >= 0) continue;
      // Somewhere in the middle half of its box.
      float fx = 0.25f + 0.5f * static_cast<float>(below(1001)) / 1000;
      float fy = 0.25f + 0.5f * static_cast<float>(below(1001)) / 1000;
      return {c.box.minX() + fx * c.box.size.width, c.box.minY() + fy * c.box.size.height};
    }
  }
  return {static_cast<float>(below(1025)), static_cast<float>(below(769))};
}

std::string Monkey::seconds(int frames) {
  // Three decimals round back to the same frame count.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", frames / 60.0);
  return buf;
}

std::string Monkey::point(Vec2 p) {
  // Whole design points: the text reads back to exactly the point that was played.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%d %d", static_cast<int>(p.x), static_cast<int>(p.y));
  return buf;
}

std::vector<std::string> Monkey::nextEvent() {
  int r = below(100);
  if (r < 35) return {"tap " + point(target())};
  if (r < 63) {
    // A drag from a node to a node, or (a third of them) from anywhere to anywhere.
    bool aimed = r < 55;
    Vec2 from =
        aimed ? target() : Vec2(static_cast<float>(below(1025)), static_cast<float>(below(769)));
    Vec2 to =
        aimed ? target() : Vec2(static_cast<float>(below(1025)), static_cast<float>(below(769)));
    int frames = 6 + below(55);
    return {"down " + point(from),
            "move " + point(to) + " " + seconds(frames) + " " + std::to_string(1 + below(frames)),
            "up"};
  }
  if (r < 67) return {"key back"};
  if (r < 74) return {"background", "wait " + seconds(1 + below(60)), "foreground"};
  // Two inputs in one frame: a touch and the back key race each other.
  if (r < 78) return {"down " + point(target()), "key back", "wait " + seconds(1), "up"};
  // Two fingers: a second one goes down during a drag, moves, and the two lift in either order.
  if (r < 85) {
    int frames = 6 + below(40);
    std::vector<std::string> lines = {"down " + point(target()), "down t1 " + point(target()),
                                      "move t1 " + point(target()) + " " + seconds(frames) + " " +
                                          std::to_string(1 + below(frames)),
                                      "move " + point(target()) + " " + seconds(frames) + " " +
                                          std::to_string(1 + below(frames))};
    if (below(2) == 0) {
      lines.insert(lines.end(), {"up t1", "up"});
    } else {
      lines.insert(lines.end(), {"up", "up t1"});
    }
    return lines;
  }
  // A finger left on the screen for a while (a palm, a second hand): it goes down now and lifts,
  // or moves, in a later event, while the other fingers play on.
  if (r < 90) {
    std::vector<int> resting = InputRouter::fingersDown();
    std::erase_if(resting, [](int id) { return id < kFirstRestingFinger; });
    if (!resting.empty() && below(3) > 0) {
      std::string f = " t" + std::to_string(resting[below(static_cast<int>(resting.size()))]);
      if (below(2) == 0) return {"up" + f};
      return {"move" + f + " " + point(target()) + " " + seconds(1 + below(30))};
    }
    int id = kFirstRestingFinger + below(kRestingFingers);
    return {"down t" + std::to_string(id) + " " + point(target())};
  }
  // Waits: mostly short, now and then long enough for a story to move on.
  int frames = below(10) == 0 ? 120 + below(480) : 1 + below(90);
  return {"wait " + seconds(frames)};
}

RunResult runWatched(const HeadlessOptions& options, const WatchOptions& watchOptions) {
  Watch watch(watchOptions);
  HeadlessOptions o = options;
  o.frame = [&](double dt) { return watch.tick(dt); };
  o.hooks.foreground = watch.foreground();
  RunResult r = runHeadless(o);
  if (!watch.what().empty()) {
    std::fprintf(stderr, "pebblewick: watch: %s\n", watch.what().c_str());
    if (r.status == kExitOk) r.status = kExitWatchFailed;
  }
  return r;
}

RunResult runMonkey(const MonkeyRun& run) {
  RunSession session(run.headless.trace);
  auto close = [&](int status, std::string reason) {
    return RunResult{session.close(status, reason), std::move(reason)};
  };
  int launched = run.headless.launch ? run.headless.launch() : kExitLaunchFailed;
  if (launched != kExitOk) return close(launched, "launch");

  Watch watch(run.watch);
  RunnerHooks hooks = run.headless.hooks;
  hooks.foreground = watch.foreground();
  Monkey monkey(run.seed);
  Director& d = director();
  int line = run.firstLine;
  auto fail = [&] {
    std::fprintf(stderr, "pebblewick: monkey: %s\n", watch.what().c_str());
    return close(kExitWatchFailed, "watch");
  };
  auto played = [&](uint64_t n, const char* how) {
    std::fprintf(stderr, "pebblewick: monkey: %llu of %llu events played%s\n",
                 static_cast<unsigned long long>(n), static_cast<unsigned long long>(run.events),
                 how);
  };
  for (uint64_t i = 0; i < run.events; ++i) {
    // A game that ended itself (the back key on the main screen) starts again, when it can.
    if (d.hasEnded() && !hooks.relaunch) {
      played(i, "; the game ended itself");
      return close(kExitOk, "end");
    }
    const bool restart = d.hasEnded();
    std::vector<std::string> lines =
        restart ? std::vector<std::string>{"relaunch"} : monkey.nextEvent();
    if (run.record) run.record(lines);
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    ParseError err;
    auto script = parseScript(text, "monkey", &err, line);
    line += static_cast<int>(lines.size());
    if (!script) {
      std::fprintf(stderr, "pebblewick: monkey: %s\n", err.message().c_str());
      return close(kExitUsage, "script");
    }
    ScriptRunner runner(std::move(*script), hooks, session.scenes(), session.trace());
    // An event the game's end cuts short is not played further (a replay skips it too).
    while ((restart || !d.hasEnded()) && runner.beforeFrame()) {
      if (!d.isAnimating()) break;
      if (!watch.tick(kFrameSeconds)) return fail();
    }
    if (!watch.what().empty()) return fail();
  }
  played(run.events, "");
  return close(kExitOk, "monkey");
}

}  // namespace pw::runner
