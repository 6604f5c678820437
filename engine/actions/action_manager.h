// Steps the actions of every node once a frame, nodes in the order they first got an action and
// each node's actions in the order they were run. Actions started during a frame first advance in
// the next one. Stopping an action (even the one being stepped, from its own callback) only marks
// it; it is destroyed after the frame's pass, so no stepper is freed under its own feet.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/actions/action.h"

namespace pw {

class Node;

class ActionManager {
 public:
  Action* add(Node* target, ActionPtr action);
  void remove(Node* target, Action* action);
  void removeByTag(Node* target, int tag);
  void removeAll(Node* target);
  // Called by a node's destructor: its actions die and the manager forgets the node.
  void nodeDestroyed(Node* target);
  size_t count(const Node* target) const;
  // Nodes whose update(dt) runs every frame after their actions.
  void enableUpdate(Node* target);
  void disableUpdate(Node* target);
  bool updatesEnabled(const Node* target) const;
  void update(double dt);
  void setFrame(uint64_t frame) { frame_ = frame; }
  size_t totalActions() const;
  void clear();

 private:
  struct Entry {
    ActionPtr action;
    uint64_t addedFrame;
    bool dead;
  };
  struct Slot {
    Node* node;
    std::vector<Entry> actions;
    bool wantsUpdate;
    bool dirty = false;  // holds dead actions to sweep after the pass
  };
  Slot& slotFor(Node* target);
  void compactSlot(size_t i);
  void compactSlots();

  std::vector<Slot> slots_;
  uint64_t frame_ = 0;
  bool updating_ = false;
  size_t freeSlots_ = 0;
};

}  // namespace pw
