// Work that other threads hand to the main thread: posted from any thread, run on the main thread
// at the start of the next frame (the director's tick drains it first), in the order posted. What
// a background thread finds (an opened device, an error to log, a problem to report) reaches the
// engine's single-threaded state only this way.
#pragma once

#include <functional>

namespace pw {

class MainQueue {
 public:
  // Any thread.
  static void post(std::function<void()> task);
  // The main thread: runs what was posted before the call (tasks posted meanwhile wait).
  static void drain();
};

}  // namespace pw
