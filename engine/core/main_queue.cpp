#include "engine/core/main_queue.h"

#include <mutex>
#include <vector>

namespace pw {

namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> tasks;
};

// Never destroyed: a thread may still post while the process exits.
Queue& queue() {
  static Queue* q = new Queue();
  return *q;
}

}  // namespace

void MainQueue::post(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(queue().mutex);
  queue().tasks.push_back(std::move(task));
}

void MainQueue::drain() {
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard<std::mutex> lock(queue().mutex);
    tasks.swap(queue().tasks);
  }
  for (auto& t : tasks) t();
}

}  // namespace pw
