// Touch and key input. Listeners are tied to a node and live as long as it does. A touch begin
// goes to the listeners in reverse drawing order (the node drawn last first); a listener whose
// began handler returns true claims the touch and gets its moves and its end; a swallowing
// listener that claims it hides it from every listener below. Key releases go to every key
// listener of the running scene. Input is delivered while the director is paused.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace pw {

class Node;

class Touch {
 public:
  int id() const { return id_; }
  // Design points, origin bottom left.
  Vec2 location() const { return location_; }
  Vec2 previousLocation() const { return previous_; }
  Vec2 startLocation() const { return start_; }
  // Window pixels, origin top left (the platform's own coordinates).
  Vec2 locationInView() const { return viewLocation_; }
  Vec2 previousLocationInView() const { return previousView_; }

 private:
  friend class EventDispatcher;
  int id_ = 0;
  Vec2 location_, previous_, start_, viewLocation_, previousView_;
};

struct TouchListener {
  std::function<bool(Touch&)> began;
  std::function<void(Touch&)> moved;
  std::function<void(Touch&)> ended;
  std::function<void(Touch&)> cancelled;  // falls back to `ended` when empty
  bool swallow = false;
};

enum class KeyCode { Back, Escape, Backspace, Other };

struct KeyListener {
  std::function<void(KeyCode)> released;
};

class EventDispatcher {
 public:
  // Returns a handle for removeListener.
  int addTouchListener(Node* owner, TouchListener l);
  int addKeyListener(Node* owner, KeyListener l);
  void removeListener(int handle);
  void removeListenersFor(Node* owner);

  // Platform entry points; view points are window pixels with the origin top left.
  void touchBegan(int id, Vec2 viewPoint);
  void touchMoved(int id, Vec2 viewPoint);
  void touchEnded(int id, Vec2 viewPoint);
  void touchCancelled(int id, Vec2 viewPoint);
  void keyReleased(KeyCode key);
  void clear();
  size_t listenerCount() const;
  // Whether a touch listener is tied to this node.
  bool hasTouchListener(const Node* owner) const;

 private:
  struct Entry {
    int handle;
    Node* owner;
    bool isTouch;
    TouchListener touch;
    KeyListener key;
    bool removed;
  };
  struct Active {
    Touch touch;
    std::vector<int> claimedBy;  // listener handles, in delivery order
  };
  std::vector<int> orderedHandles(bool touch) const;
  Entry* find(int handle);
  void finish(int id, Vec2 viewPoint, bool cancelled);
  void updateTouch(Touch& t, Vec2 viewPoint);
  void compact();

  std::vector<Entry> entries_;
  std::vector<Active> active_;
  int nextHandle_ = 1;
};

}  // namespace pw
