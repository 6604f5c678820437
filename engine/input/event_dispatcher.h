// Touch and key input. Listeners are tied to a node and live as long as it does. A touch begin
// goes to the listeners in reverse drawing order (the node drawn last first); a listener whose
// began handler returns true claims the touch and gets its moves and its end; a swallowing
// listener that claims it hides it from every listener below. Key releases go to every key
// listener of the running scene. Input is delivered while the director is paused. Each finger is
// a touch of its own id; a node's listeners can have the touches they hold ended as cancelled
// (a popup opening over a level takes the fingers away from it).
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
  // Ends every touch held by a listener tied to `owner` or to a node under it, as a cancelled
  // touch: the listener gets its cancelled handler (or its ended one) once and nothing more of
  // that touch. A listener whose began handler is running (the touch that opens a popup) gets the
  // cancel as soon as that handler returns true, and does not claim the touch.
  void cancelTouches(const Node* owner);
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
  // The listener whose began handler is running, and whether its owner's touches were cancelled
  // meanwhile.
  struct Beginning {
    int handle = 0;
    bool cancelled = false;
  };
  std::vector<int> orderedHandles(bool touch) const;
  bool claims(int id, int handle) const;
  // Calls the listener's cancelled handler (cancelled, when it has one) or its ended one.
  void tellEnded(int handle, Touch& t, bool cancelled);
  Entry* find(int handle);
  void finish(int id, Vec2 viewPoint, bool cancelled);
  void updateTouch(Touch& t, Vec2 viewPoint);
  void compact();

  std::vector<Entry> entries_;
  std::vector<Active> active_;
  std::vector<Beginning> beginning_;  // a stack: a began handler may start another touch
  int nextHandle_ = 1;
};

}  // namespace pw
