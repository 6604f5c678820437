// The monkey: seeded pseudo-random input for finding faults. Each event is a few lines of runner
// script (taps and drags aimed mostly at visible nodes of the running scene, above all those under
// a touch listener, drags anywhere, a second finger during a drag, a finger left on the screen
// across events, the back key, a touch and the back key in one frame, a trip to the background and
// back, waits; a `relaunch` when the game has ended itself), made
// from the scene as it stands and played through the ScriptRunner, so that the lines written out
// replay the run exactly. The monkey has a random source of its own: the game's stays untouched.
//
// The watch checks every frame of a run (the monkey's, or a script's with --watch): a frame that
// takes more than a second of processor time, an exception out of a frame, a game stuck paused
// with no popup on screen, a frame loop still stopped after the game came back to the
// foreground, or a node that showed a marker opacity on its way to another (a fade or a return
// holding a piece at "being dragged" while a finger could take it).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/runner/runner.h"

namespace pw {
class Node;
}

namespace pw::runner {

struct WatchOptions {
  // True while a popup that legitimately pauses the game is on screen.
  std::function<bool()> popupShown;
  double slowFrameSeconds = 1.0;
  int stuckFrames = 60;  // paused with no popup for this many frames in a row
  // A fault of the platform's own, looked for after every frame: what is wrong, or "".
  std::function<std::string()> check;
  // A node whose opacity goes from `from` to `to` in a frame's tick (its actions and timers, not
  // a touch) was at `from` when the frame began, on its way: a fault when both are set.
  struct Passing {
    int from = -1, to = -1;
  } passing;
};

class Watch {
 public:
  explicit Watch(WatchOptions o) : o_(std::move(o)) {}
  // Runs one frame of the director; false (with what()) when the watch saw a fault.
  bool tick(double dt);
  // After the game was told to come back: false when its frame loop is still stopped.
  bool afterForeground();
  // The runner's foreground hook: the application comes back, then afterForeground().
  std::function<void()> foreground();
  const std::string& what() const { return what_; }

 private:
  // The nodes of the running scene at opacity passing.from, by id.
  std::vector<uint64_t> atPassingMarker() const;
  void checkPassing(const std::vector<uint64_t>& before, uint64_t frame);

  WatchOptions o_;
  int pausedAlone_ = 0;
  std::string what_;
};

// Makes the lines of one event at a time.
class Monkey {
 public:
  explicit Monkey(uint64_t seed);
  // The script lines of the next event, aimed at the running scene as it is now.
  std::vector<std::string> nextEvent();

 private:
  uint32_t next();
  int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
  // A point worth touching: mostly the middle of a visible node, else anywhere.
  Vec2 target();
  static std::string seconds(int frames);
  static std::string point(Vec2 p);

  uint64_t state_;
};

struct MonkeyRun {
  uint64_t events = 0;
  HeadlessOptions headless;  // launch, trace, hooks (script: unused)
  WatchOptions watch;
  uint64_t seed = 1;
  int firstLine = 1;  // the line number of the first event's first line in the written script
  // Receives each event's lines as soon as they are made (before they are played).
  std::function<void(const std::vector<std::string>&)> record;
};

// Launches and plays `events` monkey events headless; kExitOk, or kExitWatchFailed with the
// watch's message on standard error. The trace ends with its exit line.
RunResult runMonkey(const MonkeyRun& run);

// Plays a script headless under the watch (--watch).
RunResult runWatched(const HeadlessOptions& options, const WatchOptions& watch);

}  // namespace pw::runner
