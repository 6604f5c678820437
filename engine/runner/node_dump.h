// The node tree of a scene as JSON, for the trace's "dump" lines: every node in drawing order
// with its type, names, picture or text, transform, opacity, visibility, z and bounding box.
// Node kinds the core does not know (labels, skeletons, particles) add their own fields through
// describers registered by whoever links them in.
#pragma once

#include <functional>
#include <string>

namespace pw {
class Node;
}

namespace pw::runner {

// Adds fields to a node's JSON object: called for every node, it appends `,"key":value` pairs
// (json::appendKey does the comma) for the nodes it knows and leaves the others alone.
using NodeDescriber = std::function<void(const Node& node, std::string& out)>;
void addNodeDescriber(NodeDescriber d);

// Appends a JSON array of every node under (and including) root, in drawing order.
void appendNodeTree(std::string& out, const Node& root);

}  // namespace pw::runner
