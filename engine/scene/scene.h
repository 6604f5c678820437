// Scene: the root of what the director shows. Layer: a full-window node that screens derive from;
// its content size is the window size and its anchor the middle, so scaling it keeps it centred.
#pragma once

#include "engine/scene/node.h"

namespace pw {

class Scene : public Node {
 public:
  static Scene* create();
  const char* typeName() const override { return "scene"; }

 protected:
  Scene();
};

class Layer : public Node {
 public:
  static Layer* create();
  const char* typeName() const override { return "layer"; }
  // The engine side of a screen's creation step; fails only if the window size is unknown.
  virtual bool init();

 protected:
  Layer();
};

}  // namespace pw
