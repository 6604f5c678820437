#include "engine/core/ref.h"

namespace pw {

namespace {
int64_t g_live = 0;
}

Ref::Ref() {
  ++g_live;
  AutoreleasePool::instance().add(this);
}

Ref::~Ref() {
  --g_live;
}

void Ref::release() {
  if (--refs_ == 0) delete this;
}

int64_t Ref::liveCount() {
  return g_live;
}

AutoreleasePool& AutoreleasePool::instance() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::drain() {
  // Releasing may delete objects whose destructors create new ones; those wait for the next drain.
  std::vector<Ref*> batch;
  batch.swap(pending_);
  for (Ref* r : batch) r->release();
}

}  // namespace pw
