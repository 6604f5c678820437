/*
 * Installs one describer that tests a node against a fixed chain of engine types. The first type
 * that matches writes its fields and ends the chain, so a node of a class derived from two of them
 * gets the earlier one's fields, and a node of no listed type gets none.
 */
#include "platform/desktop/dump_fields.h"

#include "engine/particles/particle_system.h"
#include "engine/runner/json_text.h"
#include "engine/runner/node_dump.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/progress_bar.h"

namespace desktop {

void registerDumpFields() {
  pw::runner::addNodeDescriber([](const pw::Node& n, std::string& out) {
    namespace json = pw::json;
    if (auto* label = dynamic_cast<const pw::Label*>(&n)) {
      json::fieldString(out, "text", label->string());
    } else if (auto* sk = dynamic_cast<const pw::SkeletonNode*>(&n)) {
      json::fieldString(out, "skeleton", sk->file());
      json::fieldString(out, "animation", sk->currentAnimation(0));
    } else if (auto* ps = dynamic_cast<const pw::ParticleSystem*>(&n)) {
      json::fieldString(out, "plist", ps->file());
    } else if (auto* bar = dynamic_cast<const pw::ProgressBar*>(&n)) {
      // A bar without a sprite gets no image field, but still its percentage.
      if (bar->sprite()) json::fieldString(out, "image", bar->sprite()->imageName());
      json::fieldNumber(out, "percent", bar->percentage());
    } else if (auto* button = dynamic_cast<const pw::Button*>(&n)) {
      const pw::ImagePtr& shown = button->currentImage();
      // With no current image, the field falls back to normalImage().
      json::fieldString(out, "image", shown ? shown->name : button->normalImage());
      json::fieldBool(out, "enabled", button->isEnabled());
    }
  });
}

}  // namespace desktop
