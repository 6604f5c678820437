#include "engine/input/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/director.h"
#include "engine/core/ref.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace pw {

// Touch and key listeners draw from the same counter, which keeps the shared list sorted by
// handle.
int EventDispatcher::addTouchListener(Node* owner, TouchListener l) {
  int h = nextHandle_++;
  entries_.push_back(Entry{h, owner, true, std::move(l), {}, false});
  return h;
}

int EventDispatcher::addKeyListener(Node* owner, KeyListener l) {
  int h = nextHandle_++;
  entries_.push_back(Entry{h, owner, false, {}, std::move(l), false});
  return h;
}

EventDispatcher::Entry* EventDispatcher::find(int handle) {
  // Handles only grow and entries are only appended or compacted in order, so the list stays
  // sorted by handle: a lookup is a binary search, and a dispatch over n listeners costs n log n.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), handle,
                             [](const Entry& e, int h) { return e.handle < h; });
  // A marked entry counts as gone, so a listener removed by an earlier handler is skipped within
  // the same dispatch.
  if (it == entries_.end() || it->handle != handle || it->removed) return nullptr;
  return &*it;
}

void EventDispatcher::removeListener(int handle) {
  if (Entry* e = find(handle)) e->removed = true;
}

void EventDispatcher::removeListenersFor(Node* owner) {
  for (auto& e : entries_)
    if (e.owner == owner) {
      e.removed = true;
      // The entry may stay in the list until the next compact, so it must not keep a pointer to a
      // node that may be gone by then.
      e.owner = nullptr;
    }
}

size_t EventDispatcher::listenerCount() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; });
}

bool EventDispatcher::hasTouchListener(const Node* owner) const {
  return std::any_of(entries_.begin(), entries_.end(), [owner](const Entry& e) {
    return e.isTouch && !e.removed && e.owner == owner;
  });
}

void EventDispatcher::clear() {
  entries_.clear();
  active_.clear();
  beginning_.clear();
}

namespace {
bool under(const Node* n, const Node* owner) {
  for (; n; n = n->parent())
    if (n == owner) return true;
  return false;
}
}  // namespace

void EventDispatcher::tellEnded(int handle, Touch& t, bool cancelled) {
  Entry* e = find(handle);
  if (!e) return;
  // The handler may release its own node (a scene change); keep it alive until it returns.
  RefPtr<Node> keep(e->owner);
  auto fn = cancelled && e->touch.cancelled ? e->touch.cancelled : e->touch.ended;
  if (fn) fn(t);
}

bool EventDispatcher::claims(int id, int handle) const {
  for (const Active& a : active_)
    if (a.touch.id_ == id)
      return std::find(a.claimedBy.begin(), a.claimedBy.end(), handle) != a.claimedBy.end();
  return false;
}

void EventDispatcher::cancelTouches(const Node* owner) {
  for (Beginning& b : beginning_)
    if (Entry* e = find(b.handle); e && under(e->owner, owner)) b.cancelled = true;
  // Taken out of the claims first, then told: a handler may start or end other touches.
  std::vector<std::pair<Touch, int>> ended;
  for (Active& a : active_)
    std::erase_if(a.claimedBy, [&](int h) {
      Entry* e = find(h);
      if (!e || !under(e->owner, owner)) return false;
      ended.push_back({a.touch, h});
      return true;
    });
  std::erase_if(active_, [](const Active& a) { return a.claimedBy.empty(); });
  for (auto& [touch, h] : ended) tellEnded(h, touch, true);
  compact();
}

std::vector<int> EventDispatcher::orderedHandles(bool touch) const {
  // Drawing order of the running scene's nodes; listeners of nodes outside it get nothing.
  std::unordered_map<const Node*, size_t> order;
  size_t counter = 0;
  // Children with negative z come before their parent, the others after it. With A at -1 and B at
  // 0 under P, the order is A 0, P 1, B 2, so input reaches B, then P, then A. The first loop
  // stops at the first child that is not negative, so children() has to be sorted by z.
  std::function<void(const Node*)> walk = [&](const Node* n) {
    const auto& kids = n->children();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) walk(kids[i]);
    order[n] = counter++;
    for (; i < kids.size(); ++i) walk(kids[i]);
  };
  if (Node* root = Director::instance().runningScene()) walk(root);
  std::vector<std::pair<size_t, int>> list;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.removed || e.isTouch != touch || !e.owner) continue;
    auto it = order.find(e.owner);
    if (it == order.end()) continue;
    list.push_back({it->second, e.handle});
  }
  // Topmost first; of two listeners on one node, the later one first.
  std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) {
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  std::vector<int> out;
  for (auto& p : list) out.push_back(p.second);
  return out;
}

void EventDispatcher::updateTouch(Touch& t, Vec2 viewPoint) {
  t.previousView_ = t.viewLocation_;
  t.previous_ = t.location_;
  t.viewLocation_ = viewPoint;
  t.location_ = Director::instance().convertToGL(viewPoint);
}

void EventDispatcher::touchBegan(int id, Vec2 viewPoint) {
  std::erase_if(active_, [id](const Active& a) { return a.touch.id_ == id; });
  Active a;
  a.touch.id_ = id;
  a.touch.viewLocation_ = a.touch.previousView_ = viewPoint;
  a.touch.location_ = a.touch.previous_ = a.touch.start_ =
      Director::instance().convertToGL(viewPoint);
  for (int h : orderedHandles(true)) {
    Entry* e = find(h);
    if (!e || !e->touch.began) continue;
    // The handler may release its own node (a scene change); keep it alive until it returns.
    RefPtr<Node> keep(e->owner);
    auto began = e->touch.began;
    bool swallow = e->touch.swallow;
    beginning_.push_back({h, false});
    bool claimed = began(a.touch);
    bool cancelled = beginning_.back().cancelled;
    beginning_.pop_back();
    if (claimed && cancelled) {
      tellEnded(h, a.touch, true);
      if (swallow) break;
      continue;
    }
    if (claimed) {
      a.claimedBy.push_back(h);
      if (swallow) break;
    }
  }
  if (!a.claimedBy.empty()) active_.push_back(std::move(a));
  compact();
}

void EventDispatcher::compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

void EventDispatcher::touchMoved(int id, Vec2 viewPoint) {
  for (size_t i = 0; i < active_.size(); ++i) {
    if (active_[i].touch.id_ != id) continue;
    updateTouch(active_[i].touch, viewPoint);
    Touch t = active_[i].touch;
    auto handles = active_[i].claimedBy;
    for (int h : handles) {
      Entry* e = find(h);
      // An earlier handler may have cancelled this listener's touches.
      if (!e || !e->touch.moved || !claims(id, h)) continue;
      RefPtr<Node> keep(e->owner);
      auto moved = e->touch.moved;
      moved(t);
    }
    return;
  }
}

void EventDispatcher::finish(int id, Vec2 viewPoint, bool cancelled) {
  for (size_t i = 0; i < active_.size(); ++i) {
    if (active_[i].touch.id_ != id) continue;
    updateTouch(active_[i].touch, viewPoint);
    Touch t = active_[i].touch;
    auto handles = active_[i].claimedBy;
    active_.erase(active_.begin() + i);
    for (int h : handles) tellEnded(h, t, cancelled);
    compact();
    return;
  }
}

void EventDispatcher::touchEnded(int id, Vec2 viewPoint) {
  finish(id, viewPoint, false);
}
void EventDispatcher::touchCancelled(int id, Vec2 viewPoint) {
  finish(id, viewPoint, true);
}

void EventDispatcher::keyReleased(KeyCode key) {
  // The list is settled before the first handler runs, so a listener added by one of them misses
  // this key.
  for (int h : orderedHandles(false)) {
    Entry* e = find(h);
    if (!e || !e->key.released) continue;
    RefPtr<Node> keep(e->owner);
    auto fn = e->key.released;
    fn(key);
  }
  compact();
}

}  // namespace pw
