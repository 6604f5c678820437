#include "engine/actions/action_manager.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace pw {

namespace {
constexpr size_t kLookAhead = 4;
}  // namespace

ActionManager::Slot& ActionManager::slotFor(Node* target) {
  if (target->actionSlot_ < 0) {
    target->actionSlot_ = static_cast<int>(slots_.size());
    slots_.push_back(Slot{target, {}, false, false});
  }
  return slots_[target->actionSlot_];
}

Action* ActionManager::add(Node* target, ActionPtr action) {
  Action* raw = action.get();
  slotFor(target).actions.push_back(Entry{std::move(action), frame_, false});
  return raw;
}

void ActionManager::remove(Node* target, Action* action) {
  if (target->actionSlot_ < 0) return;
  for (auto& e : slots_[target->actionSlot_].actions)
    if (e.action.get() == action) e.dead = true;
  slots_[target->actionSlot_].dirty = true;
  if (!updating_) compactSlot(target->actionSlot_);
}

void ActionManager::removeByTag(Node* target, int tag) {
  if (target->actionSlot_ < 0) return;
  for (auto& e : slots_[target->actionSlot_].actions)
    if (!e.dead && e.action->tag() == tag) {
      e.dead = true;
      break;
    }
  slots_[target->actionSlot_].dirty = true;
  if (!updating_) compactSlot(target->actionSlot_);
}

void ActionManager::removeAll(Node* target) {
  if (target->actionSlot_ < 0) return;
  for (auto& e : slots_[target->actionSlot_].actions) e.dead = true;
  slots_[target->actionSlot_].dirty = true;
  if (!updating_) compactSlot(target->actionSlot_);
}

void ActionManager::nodeDestroyed(Node* target) {
  if (target->actionSlot_ < 0) return;
  Slot& s = slots_[target->actionSlot_];
  for (auto& e : s.actions) e.dead = true;
  s.dirty = true;
  s.node = nullptr;
  s.wantsUpdate = false;
  target->actionSlot_ = -1;
  ++freeSlots_;
  if (!updating_) {
    // Destroy outside the slot: an action's destructor may release other nodes.
    std::vector<Entry> dying;
    dying.swap(s.actions);
  }
}

size_t ActionManager::count(const Node* target) const {
  if (target->actionSlot_ < 0) return 0;
  size_t n = 0;
  for (auto& e : slots_[target->actionSlot_].actions) n += e.dead ? 0 : 1;
  return n;
}

void ActionManager::enableUpdate(Node* target) {
  slotFor(target).wantsUpdate = true;
}

void ActionManager::disableUpdate(Node* target) {
  if (target->actionSlot_ < 0) return;
  slots_[target->actionSlot_].wantsUpdate = false;
  // During the pass the slot is let go after it (see update); otherwise at once.
  if (!updating_) compactSlot(target->actionSlot_);
}

bool ActionManager::updatesEnabled(const Node* target) const {
  return target->actionSlot_ >= 0 && slots_[target->actionSlot_].wantsUpdate;
}

size_t ActionManager::totalActions() const {
  size_t n = 0;
  for (auto& s : slots_)
    for (auto& e : s.actions) n += e.dead ? 0 : 1;
  return n;
}

void ActionManager::compactSlot(size_t i) {
  Slot& s = slots_[i];
  // Move the dead actions out first: destroying them may run destructors that touch this list.
  std::vector<ActionPtr> graveyard;
  for (auto& e : s.actions)
    if (e.dead) graveyard.push_back(std::move(e.action));
  std::erase_if(s.actions, [](const Entry& e) { return e.dead; });
  s.dirty = false;
  if (s.actions.empty() && !s.wantsUpdate && s.node) {
    s.node->actionSlot_ = -1;
    s.node = nullptr;
    ++freeSlots_;
  }
}

void ActionManager::compactSlots() {
  if (freeSlots_ < 64 || freeSlots_ * 2 < slots_.size()) return;
  std::erase_if(slots_, [](const Slot& s) { return s.node == nullptr && s.actions.empty(); });
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].node) slots_[i].node->actionSlot_ = static_cast<int>(i);
  freeSlots_ = 0;
  for (auto& s : slots_) freeSlots_ += s.node ? 0 : 1;
}

void ActionManager::update(double dt) {
  updating_ = true;
  const size_t n = slots_.size();
  for (size_t i = 0; i < n; ++i) {
    // A frame walks thousands of nodes and action trees spread over the heap; asking for the
    // nodes a few slots ahead hides most of the wait for memory.
    if (i + kLookAhead < n) {
      const Slot& ahead = slots_[i + kLookAhead];
      __builtin_prefetch(ahead.node);
      if (!ahead.actions.empty()) __builtin_prefetch(ahead.actions.front().action.get());
    }
    Node* node = slots_[i].node;
    if (!node) continue;
    // Keep the node alive while its actions run: a callback may remove it from the scene.
    node->retain();
    for (size_t j = 0; j < slots_[i].actions.size(); ++j) {
      Entry& e = slots_[i].actions[j];
      if (e.dead || e.addedFrame == frame_) continue;
      Action* a = e.action.get();
      a->step(dt);
      // The vector may have grown during the step; look the entry up again.
      if (a->isDone()) {
        slots_[i].actions[j].dead = true;
        slots_[i].dirty = true;
      }
    }
    if (slots_[i].node && slots_[i].wantsUpdate) node->update(static_cast<float>(dt));
    node->release();
  }
  updating_ = false;
  for (size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    const bool idle = s.node && s.actions.empty() && !s.wantsUpdate;
    if (s.dirty || idle || (!s.node && !s.actions.empty())) compactSlot(i);
  }
  compactSlots();
}

void ActionManager::clear() {
  for (auto& s : slots_)
    if (s.node) s.node->actionSlot_ = -1;
  slots_.clear();
  freeSlots_ = 0;
}

}  // namespace pw
