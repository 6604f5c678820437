#include "platform/desktop/ad_overlap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/ui/button.h"
#include "engine/ui/progress_bar.h"
#include "platform/desktop/ad_standin.h"

namespace desktop {

namespace {

constexpr float kDesignW = 1024, kDesignH = 768;
// Less than this much overlap either way is the rounding of window pixels, not a covered control.
constexpr float kSlack = 0.5f;

// Picture and skeleton names that make a node a control, matched anywhere in the name and
// without regard to case; "progress" only at the start.
constexpr const char* kControlWords[] = {"btn", "button"};
constexpr const char* kControlPrefixes[] = {"progress", "level-screen-"};
constexpr const char* kLoadingBar = "-loading";
// The layer that holds the parental gate: all of it is its controls.
constexpr const char* kGateLayer = "parental_gate";
// Layers that take every touch while they are up (and hold something): only their own controls
// can be touched then, not those of the scene below.
constexpr const char* kModalLayers[] = {kGateLayer, "Exit_PopUp_Ad_View"};

// The last modal layer drawn, if one is up.
const pw::Node* topModal(const pw::Node& n) {
  const pw::Node* found = nullptr;
  if (!n.isVisible()) return nullptr;
  for (const char* name : kModalLayers)
    if (n.name() == name && !n.children().empty()) found = &n;
  for (const pw::Node* c : n.children())
    if (const pw::Node* inner = topModal(*c)) found = inner;
  return found;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool controlName(const std::string& name) {
  std::string n = lower(name);
  if (n.find(kLoadingBar) != std::string::npos) return false;
  for (const char* w : kControlWords)
    if (n.find(w) != std::string::npos) return true;
  for (const char* p : kControlPrefixes)
    if (n.rfind(p, 0) == 0) return true;
  return false;
}

// What a node is called in a report, when it is a control.
std::optional<std::string> controlKind(const pw::Node& n, bool inGate) {
  if (auto* b = dynamic_cast<const pw::Button*>(&n)) return "button " + b->normalImage();
  if (auto* s = dynamic_cast<const pw::Sprite*>(&n)) {
    if (controlName(s->imageName()) || inGate) return s->imageName();
    return std::nullopt;
  }
  if (auto* p = dynamic_cast<const pw::ProgressBar*>(&n)) {
    if (!p->sprite() || !controlName(p->sprite()->imageName())) return std::nullopt;
    return "progress bar " + p->sprite()->imageName();
  }
  if (auto* k = dynamic_cast<const pw::SkeletonNode*>(&n); k && controlName(k->file()))
    return k->file();
  return std::nullopt;
}

pw::Rect worldBox(const pw::Node& n) {
  pw::Rect box = n.boundingBox();
  return n.parent() ? n.parent()->nodeToWorldTransform().applyRect(box) : box;
}

bool overlaps(const pw::Rect& a, const pw::Rect& b) {
  float w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
  float h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
  return w > kSlack && h > kSlack;
}

pw::Rect toDesign(const PixelRect& r) {
  pw::Director& d = pw::Director::instance();
  pw::Vec2 a = d.convertToGL({static_cast<float>(r.left), static_cast<float>(r.top + r.height)});
  pw::Vec2 b = d.convertToGL({static_cast<float>(r.left + r.width), static_cast<float>(r.top)});
  return pw::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

}  // namespace

std::vector<std::pair<std::string, pw::Rect>> adRectangles(const AdStandin& ads) {
  std::vector<std::pair<std::string, pw::Rect>> out;
  auto add = [&](const char* name, const std::optional<PixelRect>& r) {
    if (r && r->width > 0 && r->height > 0) out.emplace_back(name, toDesign(*r));
  };
  add("top banner", ads.topBanner());
  add("bottom banner", ads.bottomBanner());
  add("rectangle banner", ads.rectangleBanner());
  add("icon ad", ads.iconAd());
  return out;
}

std::vector<AdOverlap> AdOverlapWatch::check(const AdStandin& ads) {
  std::vector<AdOverlap> out;
  std::map<const void*, pw::Vec2> centres;
  const pw::Scene* scene = pw::Director::instance().runningScene();
  auto rects = adRectangles(ads);
  std::function<void(const pw::Node&, bool)> walk = [&](const pw::Node& n, bool inGate) {
    if (!n.isVisible() || n.opacity() == 0) return;
    inGate = inGate || n.name() == kGateLayer;
    if (auto kind = controlKind(n, inGate)) {
      pw::Rect box = worldBox(n);
      pw::Vec2 centre{box.midX(), box.midY()};
      centres[&n] = centre;
      auto last = lastCentres_.find(&n);
      bool inPlace = last != lastCentres_.end() && std::abs(last->second.x - centre.x) < 0.01f &&
                     std::abs(last->second.y - centre.y) < 0.01f;
      // A control is never half the screen: that is a backdrop (the exit popup's dimmer).
      bool backdrop = box.size.width * box.size.height >= kDesignW * kDesignH / 2;
      for (const auto& [ad, rect] : rects)
        if (inPlace && !backdrop && overlaps(rect, box))
          out.push_back({ad, *kind + " in " + scene->name(), rect, box});
    }
    for (const pw::Node* c : n.children()) walk(*c, inGate);
  };
  if (scene) {
    const pw::Node* modal = topModal(*scene);
    walk(modal ? *modal : *scene, false);
  }
  lastCentres_ = std::move(centres);
  return out;
}

std::string describe(const AdOverlap& o) {
  char text[256];
  std::snprintf(text, sizeof text, "the %s (%g, %g, %g x %g) covers %s (%g, %g, %g x %g)",
                o.ad.c_str(), o.adBox.minX(), o.adBox.minY(), o.adBox.size.width,
                o.adBox.size.height, o.control.c_str(), o.controlBox.minX(), o.controlBox.minY(),
                o.controlBox.size.width, o.controlBox.size.height);
  return text;
}

}  // namespace desktop
