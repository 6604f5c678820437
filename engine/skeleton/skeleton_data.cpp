/*
 * Turns a skeleton's JSON and its atlas text into one SkeletonData. Loader reads the atlas and its
 * page images first, then the document in the order bones, slots, default skin, animations, since
 * later steps turn names into indices of what earlier ones stored. Structural errors throw
 * Malformed and abandon the load, while a missing atlas region, or a skin or animation entry for
 * an unknown slot or bone, is reported and skipped. Curve::apply and findAnimation serve playback
 * afterwards, and loadSkeletonData puts a cache of weak pointers in front of the loader.
 */
#include "engine/skeleton/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/assets.h"
#include "engine/formats/asset_names.h"

namespace pw {

using nlohmann::json;

int SlotData::findAttachment(const std::string& n) const {
  for (size_t i = 0; i < attachments.size(); ++i)
    if (attachments[i].name == n) return static_cast<int>(i);
  return -1;
}

// The pointer refers to an element of animations, so it is valid only while this SkeletonData
// lives and the vector is not changed.
const AnimationData* SkeletonData::findAnimation(const std::string& n) const {
  for (const AnimationData& a : animations)
    if (a.name == n) return &a;
  return nullptr;
}

// Stepped holds the old value until the next key, so a fraction below 1 gives 0. For a Bezier, t
// is an x, and the matching parameter is found by bisection.
float Curve::apply(float t) const {
  if (type == Stepped) return t >= 1 ? 1.0f : 0.0f;
  if (type == Linear || t <= 0 || t >= 1) return t;
  // The curve runs from (0, 0) to (1, 1) through two control points; find the parameter whose
  // x is t (x grows with the parameter for control points inside the unit square), then its y.
  auto bez = [](float p1, float p2, float s) {
    float r = 1 - s;
    // Cubic Bezier with its ends fixed at 0 and 1, which drops the first term and leaves s cubed
    // as the last. With p1 0, p2 1 and s 0.5 it gives 0 + 0.375 + 0.125 = 0.5.
    return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
  };
  float lo = 0, hi = 1, s = t;
  // Each pass halves the interval, so 24 passes leave a width of 2^-24, about 0.00000006, which is
  // near the precision of a float close to 1.
  for (int i = 0; i < 24; ++i) {
    s = (lo + hi) * 0.5f;
    if (bez(cx1, cx2, s) < t)
      lo = s;
    else
      hi = s;
  }
  return bez(cy1, cy2, (lo + hi) * 0.5f);
}

namespace {

// Deeper than any skeleton file (its deepest values are about six levels down).
constexpr int kMostNesting = 64;

// A problem that makes the file unusable; caught once at the top of loading.
struct Malformed {
  std::string what;
};

float number(const json& obj, const char* key, float fallback, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return fallback;
  if (!it->is_number()) throw Malformed{where + ": \"" + key + "\" should be a number"};
  const double v = it->get<double>();
  // Written as a negated comparison so that NaN fails too. The limit is far below the largest
  // float, about 3.4e38, so the cast stays in range.
  if (!(std::fabs(v) < 1e30)) throw Malformed{where + ": \"" + key + "\" is out of range"};
  return static_cast<float>(v);
}

std::string text(const json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return {};
  if (!it->is_string()) throw Malformed{where + ": \"" + key + "\" should be a string"};
  return it->get<std::string>();
}

// Returns a reference, so the null for a missing key has to be static to outlive the call. Callers
// rely on null counting as empty and having nothing to iterate.
const json& member(const json& obj, const char* key, json::value_t type, const std::string& where) {
  static const json kNull;
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return kNull;
  if (it->type() != type) throw Malformed{where + ": \"" + key + "\" has the wrong type"};
  return *it;
}

// An absent or empty colour gives a default-constructed Color4F. Six digits get an opaque alpha:
// "ff8000" becomes "ff8000ff" and yields 1, 128 / 255 = 0.502, 0 and 1.
Color4F colour(const json& obj, const char* key, const std::string& where) {
  std::string hex = text(obj, key, where);
  if (hex.empty()) return {};
  if (hex.size() == 6) hex += "ff";
  unsigned vals[4];
  bool ok = hex.size() == 8;
  for (int i = 0; ok && i < 4; ++i) {
    char* end = nullptr;
    std::string part = hex.substr(i * 2, 2);
    vals[i] = static_cast<unsigned>(std::strtoul(part.c_str(), &end, 16));
    ok = end == part.c_str() + 2;
  }
  if (!ok) throw Malformed{where + ": colour \"" + hex + "\" is not RRGGBBAA hex"};
  return {vals[0] / 255.0f, vals[1] / 255.0f, vals[2] / 255.0f, vals[3] / 255.0f};
}

// Both the 3.7 form ("curve": [cx1, cy1, cx2, cy2]) and the 3.8 form ("curve": cx1, "c2": cy1,
// "c3": cx2, "c4": cy2).
Curve curve(const json& key, const std::string& where) {
  Curve c;
  auto it = key.find("curve");
  if (it == key.end() || it->is_null()) return c;
  if (it->is_string()) {
    if (*it == "stepped")
      c.type = Curve::Stepped;
    else if (*it != "linear")
      throw Malformed{where + ": unknown curve \"" + it->get<std::string>().substr(0, 40) + "\""};
    return c;
  }
  c.type = Curve::Bezier;
  if (it->is_array()) {
    if (it->size() != 4 ||
        !std::all_of(it->begin(), it->end(), [](auto& v) { return v.is_number(); }))
      throw Malformed{where + ": a bezier curve needs four numbers"};
    const json& a = *it;
    auto at = [&](size_t i) {
      const double v = a[i].get<double>();
      if (!(std::fabs(v) < 1e30)) throw Malformed{where + ": a bezier value is out of range"};
      return static_cast<float>(v);
    };
    c.cx1 = at(0), c.cy1 = at(1), c.cx2 = at(2), c.cy2 = at(3);
  } else if (it->is_number()) {
    // The number form spreads over four keys, and those left out take the end point values:
    // "curve" 0.25 with only "c3" 0.75 beside it gives the control points (0.25, 0) and (0.75, 1).
    c.cx1 = number(key, "curve", 0, where);
    c.cy1 = number(key, "c2", 0, where);
    c.cx2 = number(key, "c3", 1, where);
    c.cy2 = number(key, "c4", 1, where);
  } else {
    // Named by its type only: the value itself may be huge or nested without end.
    throw Malformed{where + ": \"curve\" is " + it->type_name() +
                    ", not a name, a number or four numbers"};
  }
  // Only x is limited: Curve::apply searches by halving, which needs x to grow with the parameter.
  // y stays free, so a curve may overshoot its end values.
  c.cx1 = std::clamp(c.cx1, 0.0f, 1.0f);
  c.cx2 = std::clamp(c.cx2, 0.0f, 1.0f);
  return c;
}

// Holds the state of one load. load runs the read methods, which fill data_ and throw Malformed
// for errors that end the load.
class Loader {
 public:
  Loader(std::string json, std::string atlas, float scale)
      : jsonFile_(std::move(json)), atlasFile_(std::move(atlas)), scale_(scale) {}

  std::shared_ptr<SkeletonData> load();

 private:
  void readBones(const json& doc);
  void readSlots(const json& doc);
  void readSkin(const json& doc);
  void readRegion(SlotData& slot, const std::string& name, const json& a);
  void readAnimation(const std::string& name, const json& a);
  int boneIndex(const std::string& name) const;
  int slotIndex(const std::string& name) const;
  void report(const std::string& what) const { Assets::reportProblem(jsonFile_, what); }

  std::string jsonFile_, atlasFile_;
  float scale_;
  TextureAtlas atlas_;
  std::shared_ptr<SkeletonData> data_;
  // Setup attachment names by slot index, in step with data_->slots; they stay names until the
  // skin has been read and can be searched.
  std::vector<std::string> setupAttachment_;
  std::set<std::string> otherAttachments_;  // "slot/attachment" of kinds that are not drawn
};

int Loader::boneIndex(const std::string& name) const {
  for (size_t i = 0; i < data_->bones.size(); ++i)
    if (data_->bones[i].name == name) return static_cast<int>(i);
  return -1;
}

int Loader::slotIndex(const std::string& name) const {
  for (size_t i = 0; i < data_->slots.size(); ++i)
    if (data_->slots[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<SkeletonData> Loader::load() {
  auto atlasBytes = Assets::readBytes(atlasFile_, "skeleton " + jsonFile_);
  auto jsonBytes = Assets::readBytes(jsonFile_, "skeleton");
  if (!atlasBytes || !jsonBytes) return nullptr;
  std::string error;
  auto atlas = parseAtlas(std::string(atlasBytes->begin(), atlasBytes->end()), error);
  if (!atlas) {
    Assets::reportProblem(atlasFile_, "is not a readable atlas: " + error);
    return nullptr;
  }
  atlas_ = std::move(*atlas);
  data_ = std::make_shared<SkeletonData>();
  data_->file = jsonFile_;
  // Filled in the order of the atlas pages, so a region's page index fits both lists. An image
  // that is not valid does not end the load; readRegion then uses the size declared in the atlas.
  for (const AtlasPage& p : atlas_.pages)
    data_->pages.push_back(ImageCache::instance().get(siblingAssetName(atlasFile_, p.file),
                                                      "skeleton atlas " + atlasFile_));
  try {
    // Nesting is limited while parsing: no skeleton goes deeper than a few levels, and a value
    // nested without end must not exhaust the stack of whatever walks it later.
    json doc = json::parse(jsonBytes->begin(), jsonBytes->end(),
                           [](int depth, json::parse_event_t, json&) {
                             if (depth > kMostNesting)
                               throw Malformed{"values are nested more than " +
                                               std::to_string(kMostNesting) + " deep"};
                             return true;
                           });
    if (!doc.is_object()) throw Malformed{"the top level is not an object"};
    // The order is fixed: slots look up bones, the skin looks up slots, and animations look up
    // bones, slots and attachments.
    readBones(doc);
    readSlots(doc);
    readSkin(doc);
    for (size_t i = 0; i < data_->slots.size(); ++i) {
      SlotData& s = data_->slots[i];
      if (setupAttachment_[i].empty()) continue;
      s.attachment = s.findAttachment(setupAttachment_[i]);
      // An attachment of a kind that is not drawn was already reported by readSkin, so it is not
      // reported again; the slot just starts with index -1.
      if (s.attachment < 0 && !otherAttachments_.count(s.name + "/" + setupAttachment_[i]))
        report("slot \"" + s.name + "\" shows attachment \"" + setupAttachment_[i] +
               "\", which the default skin does not have");
    }
    const json& anims = member(doc, "animations", json::value_t::object, "animations");
    for (auto it = anims.begin(); anims.is_object() && it != anims.end(); ++it)
      readAnimation(it.key(), it.value());
  } catch (const json::exception& e) {
    report(std::string("is not valid JSON: ") + e.what());
    return nullptr;
  } catch (const Malformed& m) {
    report("is malformed: " + m.what);
    return nullptr;
  }
  return data_;
}

// Keeps parents before children, the order in which the node's updateWorld works through them. A
// bone without a parent keeps -1, and more than one may do so.
void Loader::readBones(const json& doc) {
  const json& bones = member(doc, "bones", json::value_t::array, "skeleton");
  if (bones.empty()) throw Malformed{"it has no bones"};
  for (const json& b : bones) {
    if (!b.is_object()) throw Malformed{"a bone is not an object"};
    BoneData d;
    d.name = text(b, "name", "bone");
    const std::string where = "bone \"" + d.name + "\"";
    if (d.name.empty()) throw Malformed{"a bone has no name"};
    std::string parent = text(b, "parent", where);
    if (!parent.empty()) {
      // The bone itself is not in the list yet, so it can be neither its own parent nor the child
      // of a later one, and no cycle can form.
      d.parent = boneIndex(parent);
      if (d.parent < 0)
        throw Malformed{where + " has parent \"" + parent + "\", not an earlier bone"};
    }
    // Only lengths and positions take the load scale: an x of 100 at scale 0.5 becomes 50. Putting
    // it into scaleX as well would multiply it again at each level of the hierarchy.
    d.length = number(b, "length", 0, where) * scale_;
    d.x = number(b, "x", 0, where) * scale_;
    d.y = number(b, "y", 0, where) * scale_;
    d.rotation = number(b, "rotation", 0, where);
    d.scaleX = number(b, "scaleX", 1, where);
    d.scaleY = number(b, "scaleY", 1, where);
    data_->bones.push_back(std::move(d));
  }
}

void Loader::readSlots(const json& doc) {
  const json& slots = member(doc, "slots", json::value_t::array, "skeleton");
  for (const json& s : slots) {
    if (!s.is_object()) throw Malformed{"a slot is not an object"};
    SlotData d;
    d.name = text(s, "name", "slot");
    const std::string where = "slot \"" + d.name + "\"";
    std::string bone = text(s, "bone", where);
    d.bone = boneIndex(bone);
    if (d.bone < 0) throw Malformed{where + " is on bone \"" + bone + "\", which does not exist"};
    d.color = colour(s, "color", where);
    setupAttachment_.push_back(text(s, "attachment", where));
    data_->slots.push_back(std::move(d));
  }
}

void Loader::readSkin(const json& doc) {
  auto it = doc.find("skins");
  if (it == doc.end()) return;
  const json* skin = nullptr;
  if (it->is_object()) {
    auto d = it->find("default");
    if (d != it->end()) skin = &*d;
  } else if (it->is_array()) {
    // The array form lists skins with a name and their attachments; if several are called default,
    // the last one is used.
    for (const json& s : *it)
      if (s.is_object() && s.value("name", "") == "default" && s.contains("attachments"))
        skin = &s["attachments"];
  } else {
    throw Malformed{"\"skins\" has the wrong type"};
  }
  if (!skin) return;
  if (!skin->is_object()) throw Malformed{"the default skin is not an object"};
  for (auto s = skin->begin(); s != skin->end(); ++s) {
    int slot = slotIndex(s.key());
    if (slot < 0) {
      report("the default skin names slot \"" + s.key() + "\", which does not exist");
      continue;
    }
    if (!s->is_object()) throw Malformed{"skin slot \"" + s.key() + "\" is not an object"};
    for (auto a = s->begin(); a != s->end(); ++a) {
      if (!a->is_object()) throw Malformed{"attachment \"" + a.key() + "\" is not an object"};
      std::string type = text(*a, "type", "attachment \"" + a.key() + "\"");
      if (type.empty() || type == "region") {
        readRegion(data_->slots[slot], a.key(), *a);
      } else {
        report("attachment \"" + a.key() + "\" of slot \"" + s.key() + "\" is a " + type +
               " attachment; only region attachments are drawn");
        otherAttachments_.insert(s.key() + "/" + a.key());
      }
    }
  }
}

void Loader::readRegion(SlotData& slot, const std::string& name, const json& a) {
  const std::string where = "attachment \"" + name + "\"";
  std::string path = text(a, "path", where);
  // The atlas region is looked up by path, then by name, then by the attachment's own key.
  // att.name below is still the key, which slots and animations refer to.
  if (path.empty()) path = text(a, "name", where);
  if (path.empty()) path = name;
  const AtlasRegion* r = atlas_.find(path);
  if (!r) {
    report(where + " of slot \"" + slot.name + "\": atlas \"" + atlasFile_ + "\" has no region \"" +
           path + "\"");
    return;
  }
  RegionAttachment att;
  att.name = name;
  att.page = r->page;
  att.color = colour(a, "color", where);
  const float x = number(a, "x", 0, where) * scale_, y = number(a, "y", 0, where) * scale_;
  const float sx = number(a, "scaleX", 1, where), sy = number(a, "scaleY", 1, where);
  const float w = number(a, "width", static_cast<float>(r->origWidth), where) * scale_;
  const float h = number(a, "height", static_cast<float>(r->origHeight), where) * scale_;
  const float rot = degToRad(number(a, "rotation", 0, where));
  // The picture is centred on (x, y); a region whose blank border was stripped by the packer is
  // placed where its pixels sat in the original.
  const float rsx = r->origWidth > 0 ? w / r->origWidth * sx : 0;
  const float rsy = r->origHeight > 0 ? h / r->origHeight * sy : 0;
  // rsx is units per original pixel. For a picture 100 pixels wide with w 50 and sx 1 it is 0.5,
  // so an offset of 10 and a kept width of 80 give x0 = -25 + 5 = -20 and x1 = -20 + 40 = 20.
  const float x0 = -w / 2 * sx + r->offsetX * rsx, y0 = -h / 2 * sy + r->offsetY * rsy;
  const float x1 = x0 + r->width * rsx, y1 = y0 + r->height * rsy;
  // Same corner order as RegionAttachment::corners; the u and v tables below must follow it.
  const Vec2 local[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
  const float c = std::cos(rot), s = std::sin(rot);
  for (int i = 0; i < 4; ++i)
    att.corners[i] = {x + c * local[i].x - s * local[i].y, y + s * local[i].x + c * local[i].y};

  const Image* page = data_->pages[r->page].get();
  const AtlasPage& declared = atlas_.pages[r->page];
  float pw = page->valid ? page->width : declared.width;
  float ph = page->valid ? page->height : declared.height;
  // A page of no known size would otherwise divide by zero below.
  if (pw <= 0 || ph <= 0) pw = ph = 1;
  // A rotated region lies turned a quarter counter-clockwise, so it is height wide in the page.
  const float u0 = r->x / pw, v0 = r->y / ph;
  const float u1 = (r->x + (r->rotate ? r->height : r->width)) / pw;
  const float v1 = (r->y + (r->rotate ? r->width : r->height)) / ph;
  const float us[4] = {u0, u1, u0, u1}, vs[4] = {v1, v1, v0, v0};
  // Going along the picture's bottom edge from left to right climbs the page here, from v1 to v0
  // at u1. A picture 80 wide and 40 high thus covers 40 across and 80 down the page.
  const float usRot[4] = {u1, u1, u0, u0}, vsRot[4] = {v1, v0, v1, v0};
  for (int i = 0; i < 4; ++i) {
    att.u[i] = r->rotate ? usRot[i] : us[i];
    att.v[i] = r->rotate ? vsRot[i] : vs[i];
  }
  slot.attachments.push_back(std::move(att));
}

void Loader::readAnimation(const std::string& name, const json& a) {
  if (!a.is_object()) throw Malformed{"animation \"" + name + "\" is not an object"};
  AnimationData anim;
  anim.name = name;
  const std::string where = "animation \"" + name + "\"";
  auto keysOf = [&](const json& tl, const std::string& what) -> const json& {
    if (!tl.is_array()) throw Malformed{where + ": " + what + " is not an array of keys"};
    for (const json& k : tl)
      if (!k.is_object()) throw Malformed{where + ": a key of " + what + " is not an object"};
    return tl;
  };
  const json& bones = member(a, "bones", json::value_t::object, where);
  for (auto b = bones.begin(); bones.is_object() && b != bones.end(); ++b) {
    int bone = boneIndex(b.key());
    if (bone < 0) {
      report(where + " keys bone \"" + b.key() + "\", which does not exist");
      continue;
    }
    static const struct {
      const char* key;
      BoneTimeline::Kind kind;
      // The value that leaves the setup pose unchanged: 0 where it is added, 1 where it is
      // multiplied.
      float fallback;
      float scale;  // translations grow with the skeleton, rotations and scales do not
    } kKinds[] = {{"rotate", BoneTimeline::Rotate, 0, 0},
                  {"translate", BoneTimeline::Translate, 0, 1},
                  {"scale", BoneTimeline::Scale, 1, 0}};
    for (const auto& kind : kKinds) {
      // find returns end() on a value that is not an object, so such an entry simply adds no
      // timelines.
      auto tl = b->find(kind.key);
      if (tl == b->end()) continue;
      const std::string what = "bone \"" + b.key() + "\" " + kind.key;
      BoneTimeline t{kind.kind, bone, {}};
      const float s = kind.scale > 0 ? scale_ : 1.0f;
      size_t n = 0;
      for (const json& k : keysOf(*tl, what)) {
        // Named down to the key, so that a bad value can be found in the file.
        const std::string at = where + ", " + what + " key " + std::to_string(n++);
        BoneTimeline::Key key{number(k, "time", 0, at), 0, 0, curve(k, at)};
        if (kind.kind == BoneTimeline::Rotate) {
          key.x = number(k, "angle", number(k, "value", 0, at), at);
        } else {
          // A scale key holding only "x": 2 becomes 2 and 1, and a translate x of 20 at load scale
          // 0.5 becomes 10.
          key.x = number(k, "x", kind.fallback, at) * s;
          key.y = number(k, "y", kind.fallback, at) * s;
        }
        t.keys.push_back(key);
      }
      // Empty timelines are dropped because last, below, takes keys.back(), which is undefined on
      // an empty vector.
      if (!t.keys.empty()) anim.bones.push_back(std::move(t));
    }
  }
  const json& slots = member(a, "slots", json::value_t::object, where);
  for (auto s = slots.begin(); slots.is_object() && s != slots.end(); ++s) {
    int slot = slotIndex(s.key());
    if (slot < 0) {
      report(where + " keys slot \"" + s.key() + "\", which does not exist");
      continue;
    }
    const SlotData& sd = data_->slots[slot];
    if (auto tl = s->find("attachment"); tl != s->end()) {
      AttachmentTimeline t{slot, {}};
      for (const json& k : keysOf(*tl, "slot \"" + s.key() + "\" attachment")) {
        std::string att = text(k, "name", where);
        // No name means hide, stored as -1; an unknown name ends up as -1 as well but is reported.
        int index = att.empty() ? -1 : sd.findAttachment(att);
        if (!att.empty() && index < 0)
          report(where + " shows attachment \"" + att + "\" in slot \"" + sd.name +
                 "\", which the default skin does not have");
        t.keys.push_back({number(k, "time", 0, where), index});
      }
      if (!t.keys.empty()) anim.attachments.push_back(std::move(t));
    }
    if (auto tl = s->find("color"); tl != s->end()) {
      ColorTimeline t{slot, {}};
      const std::string what = "slot \"" + s.key() + "\" color";
      size_t n = 0;
      for (const json& k : keysOf(*tl, what)) {
        const std::string at = where + ", " + what + " key " + std::to_string(n++);
        t.keys.push_back({number(k, "time", 0, at), colour(k, "color", at), curve(k, at)});
      }
      if (!t.keys.empty()) anim.colors.push_back(std::move(t));
    }
  }
  // Keys are meant to be in time order; a file that is not still plays in time order.
  auto byTime = [](const auto& x, const auto& y) { return x.time < y.time; };
  auto last = [&](auto& timelines) {
    for (auto& t : timelines) {
      // Playback finds keys by binary search, so they have to be sorted. Stable sorting leaves
      // keys of equal time in file order, and keyAt then picks the later one.
      std::stable_sort(t.keys.begin(), t.keys.end(), byTime);
      // The longest timeline decides: last keys at 1.2 and 0.8 give 1.2. This reads the last key,
      // so it must follow the sort.
      anim.duration = std::max(anim.duration, t.keys.back().time);
    }
  };
  last(anim.bones);
  last(anim.attachments);
  last(anim.colors);
  data_->animations.push_back(std::move(anim));
}

}  // namespace

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonFile,
                                                     const std::string& atlasFile, float scale) {
  // Nodes made from the same files at the same scale share one copy while any of them lives.
  static std::map<std::string, std::weak_ptr<const SkeletonData>> cache;
  // The root is part of the key, so equal names under another root are loaded anew. Line breaks
  // keep the parts apart: without them "a" + "bc" and "ab" + "c" would match.
  const std::string key =
      Assets::root() + "\n" + jsonFile + "\n" + atlasFile + "\n" + std::to_string(scale);
  // Indexing creates an empty entry on first use; that and an expired one both lock to null and
  // lead to a load.
  if (auto hit = cache[key].lock()) return hit;
  std::shared_ptr<const SkeletonData> data = Loader(jsonFile, atlasFile, scale).load();
  // A failed load is not stored, so the next call tries again.
  if (data) cache[key] = data;
  return data;
}

}  // namespace pw
