/*
 * Keeps the scene tree, works out transforms and draws. A parent holds a reference to its
 * children, which point back at it without one, so parent_ is cleared whenever that tie ends.
 * Changes to the tree just mark the child order as stale; it is sorted when children() or visit()
 * next needs it. Actions and timers live in the director's managers under the node's address, and
 * the methods here forward to them.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/actions/action_manager.h"
#include "engine/core/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"

namespace pw {

namespace {
// Starting at 1 leaves 0 free to mean no node. Both counters are plain integers, so nodes must be
// created and added on one thread.
uint64_t g_nextId = 1;
uint64_t g_arrival = 0;
}  // namespace

Node::Node() : id_(g_nextId++) {}

Node* Node::create() {
  return new Node();
}

Node::~Node() {
  Director& d = Director::instance();
  d.actionManager().nodeDestroyed(this);
  d.scheduler().unscheduleAll(this);
  d.eventDispatcher().removeListenersFor(this);
  for (Node* c : children_) {
    c->parent_ = nullptr;
    c->release();
  }
}

void Node::addChild(Node* child, int z) {
  addChild(child, z, child ? child->tag_ : -1);
}

void Node::addChild(Node* child, int z, int tag) {
  // A child that already has a parent is ignored rather than moved: take it out first, holding a
  // reference of your own, since removal may release the last one.
  if (!child || child->parent_ || child == this) return;
  child->retain();
  child->parent_ = this;
  child->z_ = z;
  child->tag_ = tag;
  child->orderOfArrival_ = ++g_arrival;
  children_.push_back(child);
  childrenSorted_ = false;
}

void Node::removeChild(Node* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  child->parent_ = nullptr;
  // Removing a node from the tree stops what it was doing, like releasing it would.
  child->stopAllActions();
  // May destroy the child, so it comes last. Removal itself does not drop timers and listeners;
  // the destructor does.
  child->release();
}

void Node::removeAllChildren() {
  std::vector<Node*> old;
  // Emptying children_ first keeps the loop sound if a child's destructor comes back to this node.
  old.swap(children_);
  for (Node* c : old) {
    c->parent_ = nullptr;
    c->stopAllActions();
    c->release();
  }
}

void Node::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

void Node::sortChildren() const {
  if (childrenSorted_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    return a->z_ != b->z_ ? a->z_ < b->z_ : a->orderOfArrival_ < b->orderOfArrival_;
  });
  childrenSorted_ = true;
}

// The reference is to the live list: adding or removing a child while looping over it invalidates
// the loop.
const std::vector<Node*>& Node::children() const {
  sortChildren();
  return children_;
}

Node* Node::childByTag(int tag) const {
  for (Node* c : children_)
    if (c->tag_ == tag) return c;
  return nullptr;
}

Node* Node::childByName(const std::string& name) const {
  for (Node* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

void Node::setLocalZOrder(int z) {
  if (z == z_) return;
  z_ = z;
  if (parent_) {
    // A new z-order puts the node last among its equals, as if it had just been added.
    orderOfArrival_ = ++g_arrival;
    parent_->childrenSorted_ = false;
  }
}

bool Node::isInRunningScene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n == Director::instance().runningScene();
}

Affine Node::nodeToParentTransform() const {
  float c = 1, s = 0;
  if (rot_ != 0) {
    // Positive rotation turns clockwise, so the angle is negated in the usual y-up math.
    float r = -degToRad(rot_);
    c = std::cos(r);
    s = std::sin(r);
  }
  float sx = sx_;
  if (rotY_ != 0) sx *= std::cos(degToRad(rotY_));
  float ax = anchor_.x * size_.width, ay = anchor_.y * size_.height;
  Vec2 p = pos_;
  if (ignoreAnchor_) p = p + Vec2(ax, ay);
  Affine m{c * sx, s * sx, -s * sy_, c * sy_, p.x, p.y};
  // Moves the anchor point onto p. A 100 x 50 node anchored at its middle, at (200, 100) with
  // scale 2, gets tx = 200 - 2 * 50 = 100 and ty = 100 - 2 * 25 = 50, so its middle stays at (200,
  // 100).
  m.tx -= m.a * ax + m.c * ay;
  m.ty -= m.b * ax + m.d * ay;
  return m;
}

Affine Node::nodeToWorldTransform() const {
  Affine m = nodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
  return m;
}

// Needs a non-zero scale all the way up, or there is no inverse; a rotationY of 90 also flattens
// the node.
Affine Node::worldToNodeTransform() const {
  return nodeToWorldTransform().inverse();
}
Vec2 Node::convertToNodeSpace(Vec2 w) const {
  return worldToNodeTransform().apply(w);
}
Vec2 Node::convertToWorldSpace(Vec2 l) const {
  return nodeToWorldTransform().apply(l);
}

Rect Node::boundingBox() const {
  return nodeToParentTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

Action* Node::runAction(ActionPtr action) {
  if (!action) return nullptr;
  // Must run before the move, which leaves action empty. The pointer returned does not own the
  // action.
  action->start(this);
  return Director::instance().actionManager().add(this, std::move(action));
}

void Node::stopAction(Action* a) {
  Director::instance().actionManager().remove(this, a);
}
void Node::stopActionByTag(int tag) {
  Director::instance().actionManager().removeByTag(this, tag);
}
void Node::stopAllActions() {
  Director::instance().actionManager().removeAll(this);
}
size_t Node::numberOfRunningActions() const {
  return Director::instance().actionManager().count(this);
}
void Node::enableUpdate() {
  Director::instance().actionManager().enableUpdate(this);
}
void Node::disableUpdate() {
  Director::instance().actionManager().disableUpdate(this);
}
bool Node::isUpdateEnabled() const {
  return Director::instance().actionManager().updatesEnabled(this);
}

void Node::schedule(TimerKey key, TimerCallback cb, float interval, unsigned repeat, float delay) {
  Director::instance().scheduler().schedule(this, key, std::move(cb), interval, repeat, delay);
}
void Node::scheduleOnce(TimerKey key, TimerCallback cb, float delay) {
  Director::instance().scheduler().schedule(this, key, std::move(cb), 0, 0, delay);
}
void Node::unschedule(TimerKey key) {
  Director::instance().scheduler().unschedule(this, key);
}
void Node::unscheduleAllCallbacks() {
  Director::instance().scheduler().unscheduleAll(this);
}
bool Node::isScheduled(TimerKey key) const {
  return Director::instance().scheduler().isScheduled(this, key);
}

void Node::visit(RenderContext& ctx, const DrawState& parent) {
  if (!visible_) return;
  DrawState st;
  st.world = parent.world * nodeToParentTransform();
  st.opacity = opacity_;
  st.color = color_;
  // parent.opacity is the displayed value, so cascades multiply down the tree: 128 under 128 gives
  // 128 * 128 / 255 = 64. A parent that does not cascade breaks the chain.
  if (parent_ && parent_->cascadeOpacity_)
    st.opacity = static_cast<uint8_t>(opacity_ * parent.opacity / 255);
  if (parent_ && parent_->cascadeColor_)
    st.color = Color3B{static_cast<uint8_t>(color_.r * parent.color.r / 255),
                       static_cast<uint8_t>(color_.g * parent.color.g / 255),
                       static_cast<uint8_t>(color_.b * parent.color.b / 255)};
  if (children_.empty()) {
    draw(ctx, st);
    return;
  }
  sortChildren();
  size_t i = 0;
  // Stops at the first child with a z of 0 or more, which is right only on a sorted list; the loop
  // after draw() goes on from the same i.
  for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(ctx, st);
  draw(ctx, st);
  for (; i < children_.size(); ++i) children_[i]->visit(ctx, st);
}

Scene::Scene() {
  Size w = Director::instance().winSize();
  setContentSize(w);
  setAnchorPoint({0.5f, 0.5f});
  setAnchorIgnoredForPosition(true);
}
Scene* Scene::create() {
  return new Scene();
}

Layer::Layer() {
  setAnchorPoint({0.5f, 0.5f});
  setAnchorIgnoredForPosition(true);
}
Layer* Layer::create() {
  auto* l = new Layer();
  l->init();
  return l;
}
// create() ignores this result, so a window without area still yields a layer, of that size.
bool Layer::init() {
  Size w = Director::instance().winSize();
  setContentSize(w);
  return w.width > 0 && w.height > 0;
}

}  // namespace pw
