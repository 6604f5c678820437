// Node: the element of the scene graph. Children are drawn in (z, insertion) order, children with
// negative z before their parent. A node carries its transform (position, anchor, scale,
// rotation, rotation about the vertical axis), visibility, an 8-bit opacity and a colour, and the
// actions, timers and input listeners bound to it: they all stop when the node is released.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"

namespace pw {

class Action;
class RenderContext;
using ActionPtr = std::unique_ptr<Action>;

// Parameters handed down the tree while drawing.
struct DrawState {
  Affine world;           // node space to design space
  uint8_t opacity = 255;  // displayed opacity (own, times the cascading parent's)
  Color3B color;          // displayed colour
};

class Node : public Ref {
 public:
  static Node* create();
  ~Node() override;

  // Type name used in dumps ("node", "sprite", "label", ...).
  virtual const char* typeName() const { return "node"; }

  // ---- tree
  void addChild(Node* child, int z = 0);
  void addChild(Node* child, int z, int tag);
  void removeChild(Node* child);
  void removeAllChildren();
  void removeFromParent();
  Node* parent() const { return parent_; }
  const std::vector<Node*>& children() const;  // sorted in drawing order
  Node* childByTag(int tag) const;
  Node* childByName(const std::string& name) const;
  void setTag(int tag) { tag_ = tag; }
  int tag() const { return tag_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& name() const { return name_; }
  void setLocalZOrder(int z);
  int localZOrder() const { return z_; }
  // True when the node hangs below the director's running scene.
  bool isInRunningScene() const;

  // ---- transform
  void setPosition(Vec2 p) { pos_ = p; }
  void setPosition(float x, float y) { pos_ = {x, y}; }
  void setPositionX(float x) { pos_.x = x; }
  void setPositionY(float y) { pos_.y = y; }
  Vec2 position() const { return pos_; }
  float positionX() const { return pos_.x; }
  float positionY() const { return pos_.y; }
  void setScale(float s) { sx_ = sy_ = s; }
  void setScale(float x, float y) { sx_ = x, sy_ = y; }
  void setScaleX(float s) { sx_ = s; }
  void setScaleY(float s) { sy_ = s; }
  float scale() const { return sx_; }
  float scaleX() const { return sx_; }
  float scaleY() const { return sy_; }
  // Degrees, clockwise.
  void setRotation(float deg) { rot_ = deg; }
  float rotation() const { return rot_; }
  // Rotation about the vertical axis in degrees; 180 mirrors the node left to right.
  void setRotationY(float deg) { rotY_ = deg; }
  float rotationY() const { return rotY_; }
  void setAnchorPoint(Vec2 a) { anchor_ = a; }
  Vec2 anchorPoint() const { return anchor_; }
  // Scenes and layers keep their bottom-left corner at their position whatever the anchor; the
  // anchor is then only the pivot of scale and rotation.
  void setAnchorIgnoredForPosition(bool on) { ignoreAnchor_ = on; }
  virtual void setContentSize(Size s) { size_ = s; }
  Size contentSize() const { return size_; }

  Affine nodeToParentTransform() const;
  Affine nodeToWorldTransform() const;
  Affine worldToNodeTransform() const;
  Vec2 convertToNodeSpace(Vec2 world) const;
  Vec2 convertToWorldSpace(Vec2 local) const;
  // The content rectangle's axis-aligned box in the parent's space.
  virtual Rect boundingBox() const;

  // ---- appearance
  void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  uint8_t opacity() const { return opacity_; }
  // The opacity a fade starts from (a label whose letters were revealed on their own overrides it).
  virtual uint8_t opacityForFade() const { return opacity_; }
  virtual void setColor(Color3B c) { color_ = c; }
  Color3B color() const { return color_; }
  // When on, children multiply their opacity (colour) with this node's.
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
  bool cascadesOpacity() const { return cascadeOpacity_; }

  // ---- actions (stepped by the director every frame unless it is paused)
  Action* runAction(ActionPtr action);
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActions();
  size_t numberOfRunningActions() const;

  // ---- timers: callbacks get the elapsed seconds. Keys identify a timer per node.
  void schedule(TimerKey key, TimerCallback cb, float interval, unsigned repeat = kRepeatForever,
                float delay = 0);
  void scheduleOnce(TimerKey key, TimerCallback cb, float delay);
  void unschedule(TimerKey key);
  void unscheduleAllCallbacks();
  bool isScheduled(TimerKey key) const;

  // Member-function timers, keyed by the member itself: schedule<&room_view::type_first>(0.1f).
  template <auto Method>
  void schedule(float interval, unsigned repeat = kRepeatForever, float delay = 0) {
    schedule(methodKey<Method>(), bindMethod<Method>(), interval, repeat, delay);
  }
  template <auto Method>
  void scheduleOnce(float delay) {
    scheduleOnce(methodKey<Method>(), bindMethod<Method>(), delay);
  }
  template <auto Method>
  void unschedule() {
    unschedule(methodKey<Method>());
  }
  template <auto Method>
  bool isScheduled() const {
    return isScheduled(methodKey<Method>());
  }

  // ---- drawing
  // Draws this node and its subtree. Invisible nodes draw nothing below them.
  void visit(RenderContext& ctx, const DrawState& parent);
  // Draws this node's own content (sprites, labels...); the base node has none.
  virtual void draw(RenderContext& /*ctx*/, const DrawState& /*st*/) {}

  // Per-frame hook for nodes that simulate (particles, skeletons); registered with enableUpdate().
  virtual void update(float /*dt*/) {}
  void enableUpdate();
  // Stops the per-frame hook (a finished effect costs nothing); safe to call from update().
  void disableUpdate();
  bool isUpdateEnabled() const;

  // Unique, increasing id (dumps refer to nodes by it).
  uint64_t id() const { return id_; }

 protected:
  Node();

 private:
  template <class M>
  struct MemberClass;
  template <class C, class R, class... A>
  struct MemberClass<R (C::*)(A...)> {
    using type = C;
  };
  template <auto Method>
  TimerCallback bindMethod() {
    using C = typename MemberClass<decltype(Method)>::type;
    C* self = static_cast<C*>(this);
    return [self](float dt) { (self->*Method)(dt); };
  }

  void sortChildren() const;
  friend class ActionManager;

  Node* parent_ = nullptr;
  mutable std::vector<Node*> children_;
  mutable bool childrenSorted_ = true;
  uint64_t orderOfArrival_ = 0;
  uint64_t id_ = 0;
  int tag_ = -1;
  int z_ = 0;
  std::string name_;
  Vec2 pos_;
  float sx_ = 1, sy_ = 1, rot_ = 0, rotY_ = 0;
  Vec2 anchor_;
  Size size_;
  bool visible_ = true;
  uint8_t opacity_ = 255;
  Color3B color_;
  bool cascadeOpacity_ = false;
  bool cascadeColor_ = false;
  bool ignoreAnchor_ = false;
  int actionSlot_ = -1;  // index in the action manager's node list, -1 when it has no actions
};

}  // namespace pw
