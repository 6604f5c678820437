/*
 * Writes a node tree as one flat JSON array. appendNodeTree opens and closes the array,
 * appendSubtree walks the tree recursively, and appendNode writes one object per node; the tree's
 * shape survives through the parent id in each object. Registered describers run in the middle of
 * each object, so they must be added before the dump that should show their fields.
 */
#include "engine/runner/node_dump.h"

#include <vector>

#include "engine/runner/json_text.h"
#include "engine/scene/sprite.h"

namespace pw::runner {

namespace {

std::vector<NodeDescriber>& describers() {
  // Created on first use, so a describer can be registered even from another file's static
  // initializer.
  static std::vector<NodeDescriber> v;
  return v;
}

void appendNode(std::string& out, const Node& n) {
  using json::appendKey;
  using json::appendNumber;
  out += '{';
  json::fieldNumber(out, "id", static_cast<long long>(n.id()));
  appendKey(out, "parent");
  if (n.parent()) {
    appendNumber(out, static_cast<long long>(n.parent()->id()));
  } else {
    out += "null";
  }
  json::fieldString(out, "type", n.typeName());
  if (!n.name().empty()) {
    json::fieldString(out, "name", n.name());
  }
  if (n.tag() != -1) {
    json::fieldNumber(out, "tag", static_cast<long long>(n.tag()));
  }
  auto* sprite = dynamic_cast<const Sprite*>(&n);
  if (sprite) {
    json::fieldString(out, "image", sprite->imageName());
  }
  // Describers run in the order they were added. The id is already written, so appendKey puts a
  // comma before whatever they add, and one that adds nothing leaves the object intact.
  for (const NodeDescriber& d : describers()) d(n, out);
  json::fieldNumber(out, "x", n.positionX());
  json::fieldNumber(out, "y", n.positionY());
  json::fieldNumber(out, "sx", n.scaleX());
  json::fieldNumber(out, "sy", n.scaleY());
  json::fieldNumber(out, "rot", n.rotation());
  if (n.rotationY() != 0) {
    json::fieldNumber(out, "rot_y", n.rotationY());
  }
  if (sprite) {
    json::fieldBool(out, "flip_x", sprite->isFlippedX());
    json::fieldBool(out, "flip_y", sprite->isFlippedY());
  }
  appendKey(out, "anchor");
  out += '[';
  appendNumber(out, n.anchorPoint().x);
  out += ',';
  appendNumber(out, n.anchorPoint().y);
  out += ']';
  json::fieldNumber(out, "opacity", static_cast<long long>(n.opacity()));
  Color3B c = n.color();
  appendKey(out, "color");
  out += '[';
  for (int v : {c.r, c.g, c.b}) {
    if (out.back() != '[') out += ',';
    appendNumber(out, static_cast<long long>(v));
  }
  out += ']';
  json::fieldBool(out, "visible", n.isVisible());
  json::fieldNumber(out, "z", static_cast<long long>(n.localZOrder()));
  Rect box = n.boundingBox();
  appendKey(out, "box");
  out += '[';
  for (float v : {box.minX(), box.minY(), box.size.width, box.size.height}) {
    if (out.back() != '[') out += ',';
    appendNumber(out, v);
  }
  out += "]}";
}

// Drawing order: the children of negative z, the node itself, then the rest.
void appendSubtree(std::string& out, const Node& n) {
  const auto& kids = n.children();
  size_t i = 0;
  // Stops at the first child whose z is not negative, so it relies on the children being sorted by
  // z. Children of z -1, 0 and 2 come out as -1, the node itself, 0, 2.
  for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) appendSubtree(out, *kids[i]);
  // Only the first node written finds the opening bracket from appendNodeTree; later ones follow a
  // closing brace and need the comma.
  if (out.back() != '[') out += ',';
  appendNode(out, n);
  for (; i < kids.size(); ++i) appendSubtree(out, *kids[i]);
}

}  // namespace

void addNodeDescriber(NodeDescriber d) {
  describers().push_back(std::move(d));
}

void appendNodeTree(std::string& out, const Node& root) {
  out += '[';
  appendSubtree(out, root);
  out += ']';
}

}  // namespace pw::runner
