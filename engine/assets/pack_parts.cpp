#include "engine/assets/pack_parts.h"

#include <utility>

namespace pw {
namespace {
PackParts::Gate& gate() {
  static PackParts::Gate g;
  return g;
}
}  // namespace

void PackParts::setGate(Gate g) {
  gate() = std::move(g);
}

void PackParts::whenIn(const std::string& sceneClass, Then then) {
  if (gate())
    gate()(sceneClass, std::move(then));
  else
    then();
}

}  // namespace pw
