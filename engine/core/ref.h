// Intrusive reference counting for scene-graph objects.
// A fresh object starts with a count of one held by the autorelease pool; the pool drops that
// reference at the end of the frame, so an object nobody retained by then is deleted. A parent
// retains its children; the director retains the running scene. Game code keeps plain,
// non-owning pointers to nodes that live in the scene graph.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace pw {

class Ref {
 public:
  Ref();
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain() { ++refs_; }
  void release();
  int referenceCount() const { return refs_; }

  // Number of Ref objects alive in the process (tests count released nodes with it).
  static int64_t liveCount();

 private:
  int refs_ = 1;
};

// Drops the creation references of the objects made during a frame.
class AutoreleasePool {
 public:
  static AutoreleasePool& instance();
  void add(Ref* r) { pending_.push_back(r); }
  void drain();

 private:
  std::vector<Ref*> pending_;
};

// Retaining smart pointer for the few places that own a Ref outside the scene graph.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* p) : p_(p) {  // NOLINT: implicit on purpose
    if (p_) p_->retain();
  }
  RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
  RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  RefPtr& operator=(RefPtr o) {
    std::swap(p_, o.p_);
    return *this;
  }
  ~RefPtr() {
    if (p_) p_->release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void reset() { *this = RefPtr(); }

 private:
  T* p_ = nullptr;
};

}  // namespace pw
