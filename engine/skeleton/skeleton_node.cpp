/*
 * Plays a loaded skeleton's animations and draws the result. Each update advances the track
 * clocks, then applies the playing animations from the lowest track upward, so a higher track
 * overwrites the values it keys. The pose lives in Impl, starts as the setup pose and is changed
 * in place; worldDirty marks it as changed, and updateWorld rebuilds the bones' world transforms
 * only when draw, boundingBox or boneWorldTransform asks for them. A node whose files failed to
 * load has a null data pointer, which the methods that need data test first.
 */
#include "engine/skeleton/skeleton_node.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/render/render_context.h"
#include "engine/skeleton/skeleton_data.h"

namespace pw {

namespace {

constexpr int kMostTracks = 16;

struct BonePose {
  float x, y, rotation, scaleX, scaleY;
  Affine world;  // bone space to the node's space
};

struct SlotPose {
  int attachment;
  Color4F color;
};

// The animation pointer is borrowed from the loaded data, which Impl keeps alive through its
// shared pointer.
struct TrackEntry {
  const AnimationData* animation;
  bool loop;
  float time;     // seconds since it started; negative while it waits for its delay
  float startAt;  // queued entries: when, on the previous entry's clock, this one takes over
};

// The queue holds entries only while current is set; advance relies on this, as it skips a track
// without a current entry.
struct Track {
  std::optional<TrackEntry> current;
  std::deque<TrackEntry> queue;
};

// The first two numbers are where the bone's x axis goes, the next two its y axis, then the
// position: at 90 degrees and scale 1 they start 0, 1, -1, 0.
Affine localTransform(const BonePose& b) {
  const float r = degToRad(b.rotation);
  const float c = std::cos(r), s = std::sin(r);
  // Spine rotations turn counter-clockwise in y-up space.
  return {c * b.scaleX, s * b.scaleX, -s * b.scaleY, c * b.scaleY, b.x, b.y};
}

// Index of the last key at or before t, or -1 when t comes before the first key.
template <class Keys>
int keyAt(const Keys& keys, float t) {
  // upper_bound gives the first key later than t, so a key exactly at t counts as reached: for
  // times 0, 1, 2 and t 1 it points at index 2 and the result is 1.
  auto it = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float v, const auto& k) { return v < k.time; });
  return static_cast<int>(it - keys.begin()) - 1;
}

// Fraction of the way from key i to key i + 1 at time t, shaped by key i's curve.
template <class Keys>
float progress(const Keys& keys, int i, float t) {
  // Needs i >= 0 and a key after i. Between keys at 1 and 3, a t of 1.5 gives 0.5 / 2 = 0.25
  // before the curve.
  const float span = keys[i + 1].time - keys[i].time;
  return keys[i].curve.apply(span > 0 ? (t - keys[i].time) / span : 1.0f);
}

float lerp(float a, float b, float p) {
  return a + (b - a) * p;
}

Color4F lerp(const Color4F& a, const Color4F& b, float p) {
  return {lerp(a.r, b.r, p), lerp(a.g, b.g, p), lerp(a.b, b.b, p), lerp(a.a, b.a, p)};
}

Color4F operator*(const Color4F& a, const Color4F& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Clamped first, as a Bezier colour curve can overshoot the range of a byte; 0.5 becomes 127.5,
// rounded to 128.
uint8_t toByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

// bones and slots use the same indices as the vectors in data, so one number finds a pose and its
// setup values.
struct SkeletonNode::Impl {
  std::shared_ptr<const SkeletonData> data;
  std::vector<BonePose> bones;
  std::vector<SlotPose> slots;
  std::vector<Track> tracks;
  float timeScale = 1;
  bool worldDirty = true;
  std::vector<Vertex> vertices;

  void setupBones();
  void setupSlots();
  // `first`: the lowest track that plays, which owns the values before a timeline's first key.
  void apply(const AnimationData& a, float time, bool first);
  void updateWorld();
  // Runs the tracks' clocks; false when no track has anything left to play.
  bool advance(float dt);
  // The animation and track a call names; a null track (reported) when either is wrong.
  std::pair<const AnimationData*, Track*> target(int index, const std::string& name);
};

void SkeletonNode::Impl::setupBones() {
  bones.resize(data->bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    const BoneData& d = data->bones[i];
    bones[i] = {d.x, d.y, d.rotation, d.scaleX, d.scaleY, {}};
  }
  worldDirty = true;
}

void SkeletonNode::Impl::setupSlots() {
  slots.resize(data->slots.size());
  for (size_t i = 0; i < slots.size(); ++i)
    slots[i] = {data->slots[i].attachment, data->slots[i].color};
}

void SkeletonNode::Impl::apply(const AnimationData& a, float t, bool first) {
  // Values are relative to the setup pose. Before a timeline's first key the lowest track puts
  // the setup value back and a higher one leaves what the tracks below it set.
  for (const BoneTimeline& tl : a.bones) {
    const BoneData& setup = data->bones[tl.bone];
    BonePose& b = bones[tl.bone];
    // Timeline values are added to the setup rotation and position but multiplied into its scale,
    // so 0 and 1 are the values that change nothing.
    const float rest = tl.kind == BoneTimeline::Scale ? 1.0f : 0.0f;
    float x = rest, y = rest;
    const int i = keyAt(tl.keys, t);
    if (i < 0 && !first) continue;
    if (i >= 0 && i + 1 < static_cast<int>(tl.keys.size())) {
      const float p = progress(tl.keys, i, t);
      x = lerp(tl.keys[i].x, tl.keys[i + 1].x, p);
      y = lerp(tl.keys[i].y, tl.keys[i + 1].y, p);
    } else if (i >= 0) {
      x = tl.keys[i].x;
      y = tl.keys[i].y;
    }
    switch (tl.kind) {
      case BoneTimeline::Rotate:
        // Computed from the setup value, not the current one, so repeated updates do not add up: a
        // setup of 30, halfway through a linear 0 to 90, gives 75.
        b.rotation = setup.rotation + x;
        break;
      case BoneTimeline::Translate:
        b.x = setup.x + x;
        b.y = setup.y + y;
        break;
      case BoneTimeline::Scale:
        b.scaleX = setup.scaleX * x;
        b.scaleY = setup.scaleY * y;
        break;
    }
  }
  for (const AttachmentTimeline& tl : a.attachments) {
    const int i = keyAt(tl.keys, t);
    if (i >= 0) slots[tl.slot].attachment = tl.keys[i].attachment;
  }
  for (const ColorTimeline& tl : a.colors) {
    // Colour keys replace the setup colour instead of modifying it.
    Color4F c = data->slots[tl.slot].color;
    const int i = keyAt(tl.keys, t);
    if (i < 0 && !first) continue;
    if (i >= 0 && i + 1 < static_cast<int>(tl.keys.size()))
      c = lerp(tl.keys[i].color, tl.keys[i + 1].color, progress(tl.keys, i, t));
    else if (i >= 0)
      c = tl.keys[i].color;
    slots[tl.slot].color = c;
  }
  worldDirty = true;
}

void SkeletonNode::Impl::updateWorld() {
  if (!worldDirty) return;
  // Bones come parent first, so a parent's world transform is ready before its children's.
  for (size_t i = 0; i < bones.size(); ++i) {
    const int parent = data->bones[i].parent;
    const Affine local = localTransform(bones[i]);
    bones[i].world = parent < 0 ? local : bones[parent].world * local;
  }
  worldDirty = false;
}

bool SkeletonNode::Impl::advance(float dt) {
  bool playing = false;
  for (Track& tr : tracks) {
    if (!tr.current) continue;
    // The clock of a one-shot keeps counting past its duration, because queued entries compare
    // startAt with it; update limits the time it samples.
    tr.current->time += dt;
    // The loop lets one long step pass several entries, and the excess carries over: with startAt
    // 1 and a clock of 1.05 the next entry begins at 0.05.
    while (!tr.queue.empty() && tr.current->time >= tr.queue.front().startAt) {
      const float over = tr.current->time - tr.queue.front().startAt;
      tr.current = tr.queue.front();
      tr.current->time = over;
      tr.queue.pop_front();
    }
    playing = true;
  }
  return playing;
}

std::pair<const AnimationData*, Track*> SkeletonNode::Impl::target(int index,
                                                                   const std::string& name) {
  if (!data) return {nullptr, nullptr};
  const AnimationData* a = data->findAnimation(name);
  if (!a) {
    Assets::reportProblem(data->file, "has no animation \"" + name + "\"");
    return {nullptr, nullptr};
  }
  // Tracks are a handful at most; a larger index is a mistake in the caller, not a new track.
  if (index < 0 || index >= kMostTracks) {
    Assets::reportProblem(data->file, "animation \"" + name + "\" set on track " +
                                          std::to_string(index) + ", which is not between 0 and " +
                                          std::to_string(kMostTracks - 1));
    return {nullptr, nullptr};
  }
  // Resizing may move the tracks, so the pointer returned below is good only until the next
  // resize; callers use it at once.
  if (static_cast<int>(tracks.size()) <= index) tracks.resize(index + 1);
  return {a, &tracks[index]};
}

SkeletonNode::SkeletonNode() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr must see the complete Impl to destroy it.
SkeletonNode::~SkeletonNode() = default;

SkeletonNode* SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile,
                                   float scale) {
  auto* node = new SkeletonNode();
  node->file_ = jsonFile;
  if (auto data = loadSkeletonData(jsonFile, atlasFile, scale)) {
    node->impl_->data = std::move(data);
    node->setToSetupPose();
  }
  return node;
}

bool SkeletonNode::isLoaded() const {
  return impl_->data != nullptr;
}

// Switches at once, without a blend or a reset of the pose: values the new animation does not key
// stay as they were last set.
void SkeletonNode::setAnimation(int index, const std::string& name, bool loop) {
  auto [a, tr] = impl_->target(index, name);
  if (!tr) return;
  tr->queue.clear();
  tr->current = TrackEntry{a, loop, 0, 0};
  // Needed because update switches itself off when no track has a current entry.
  enableUpdate();
}

// A positive delay counts from the start of the previous entry, zero or a negative one from its
// end.
void SkeletonNode::addAnimation(int index, const std::string& name, bool loop, float delay) {
  auto [a, tr] = impl_->target(index, name);
  if (!tr) return;
  TrackEntry e{a, loop, 0, delay};
  if (!tr->current) {
    // Nothing to follow: it starts once its delay has passed.
    e.time = -std::max(delay, 0.0f);
    tr->current = e;
  } else {
    if (delay <= 0) {
      const TrackEntry& prev = tr->queue.empty() ? *tr->current : tr->queue.back();
      const float d = prev.animation->duration;
      float end = d;
      // A running loop ends at its next full turn: duration 2 and time 5 give 2 * (1 + 2) = 6, and
      // a delay of -0.5 makes that 5.5. A current one-shot already past its end uses its clock as
      // the end, and an entry still queued uses its duration.
      if (tr->queue.empty() && prev.loop && d > 0)
        end = d * (1 + std::floor(std::max(prev.time, 0.0f) / d));
      else if (tr->queue.empty())
        end = std::max(d, prev.time);
      e.startAt = end + delay;
    }
    tr->queue.push_back(e);
  }
  enableUpdate();
}

// Drops the current entry and the queue but not the pose. An index without a track is ignored.
void SkeletonNode::clearTrack(int index) {
  if (index >= 0 && index < static_cast<int>(impl_->tracks.size())) impl_->tracks[index] = {};
}

void SkeletonNode::clearTracks() {
  impl_->tracks.clear();
}

void SkeletonNode::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void SkeletonNode::setBonesToSetupPose() {
  if (impl_->data) impl_->setupBones();
}

void SkeletonNode::setSlotsToSetupPose() {
  if (impl_->data) impl_->setupSlots();
}

void SkeletonNode::setTimeScale(float s) {
  impl_->timeScale = s;
}
float SkeletonNode::timeScale() const {
  return impl_->timeScale;
}

// Also names an entry still waiting for its delay and a one-shot that has ended, since both remain
// current.
std::string SkeletonNode::currentAnimation(int index) const {
  if (index < 0 || index >= static_cast<int>(impl_->tracks.size())) return {};
  const auto& cur = impl_->tracks[index].current;
  return cur ? cur->animation->name : std::string();
}

bool SkeletonNode::hasAnimation(const std::string& name) const {
  return impl_->data && impl_->data->findAnimation(name);
}

Affine SkeletonNode::boneWorldTransform(const std::string& bone) const {
  if (!impl_->data) return {};
  impl_->updateWorld();
  for (size_t i = 0; i < impl_->bones.size(); ++i)
    if (impl_->data->bones[i].name == bone) return impl_->bones[i].world;
  return {};
}

std::string SkeletonNode::slotAttachment(const std::string& slot) const {
  if (!impl_->data) return {};
  for (size_t i = 0; i < impl_->slots.size(); ++i) {
    const SlotData& d = impl_->data->slots[i];
    if (d.name == slot && impl_->slots[i].attachment >= 0)
      return d.attachments[impl_->slots[i].attachment].name;
  }
  return {};
}

Color4F SkeletonNode::slotColor(const std::string& slot) const {
  if (impl_->data)
    for (size_t i = 0; i < impl_->slots.size(); ++i)
      if (impl_->data->slots[i].name == slot) return impl_->slots[i].color;
  return {};
}

void SkeletonNode::update(float dt) {
  Impl& m = *impl_;
  if (!m.data) return;
  if (!m.advance(dt * m.timeScale)) {
    // Nothing plays: the pose stays as it is and the skeleton costs nothing until the next
    // animation is set.
    disableUpdate();
    return;
  }
  bool first = true;
  for (const Track& tr : m.tracks) {
    // A waiting entry does not count as first, so the next track that plays becomes the lowest.
    if (!tr.current || tr.current->time < 0) continue;
    const TrackEntry& e = *tr.current;
    const float d = e.animation->duration;
    // Loops wrap, so 5 seconds into a 2 second animation samples 1; others hold their last moment.
    // The d > 0 test keeps a zero duration out of fmod, which would give NaN.
    const float t = e.loop && d > 0 ? std::fmod(e.time, d) : std::min(e.time, d);
    m.apply(*e.animation, t, first);
    first = false;
  }
}

Rect SkeletonNode::boundingBox() const {
  const Impl& m = *impl_;
  if (!m.data) return Node::boundingBox();
  impl_->updateWorld();
  // Starts inside out so that the first corner sets all four limits; if no slot shows anything, x0
  // stays above x1 and the result is an empty box at the node's position.
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (size_t i = 0; i < m.slots.size(); ++i) {
    if (m.slots[i].attachment < 0) continue;
    const SlotData& sd = m.data->slots[i];
    const RegionAttachment& att = sd.attachments[m.slots[i].attachment];
    const Affine& w = m.bones[sd.bone].world;
    for (const Vec2& c : att.corners) {
      const Vec2 p = w.apply(c);
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
  }
  if (x0 > x1) return Rect(positionX(), positionY(), 0, 0);
  return nodeToParentTransform().applyRect(Rect(x0, y0, x1 - x0, y1 - y0));
}

void SkeletonNode::draw(RenderContext& ctx, const DrawState& st) {
  Impl& m = *impl_;
  if (!m.data || st.opacity == 0) return;
  m.updateWorld();
  const Color4F tint{st.color.r / 255.0f, st.color.g / 255.0f, st.color.b / 255.0f,
                     st.opacity / 255.0f};
  // Consecutive attachments on one atlas page go out in one call.
  const Image* batch = nullptr;
  m.vertices.clear();
  auto flush = [&] {
    if (batch && !m.vertices.empty())
      ctx.drawQuads(*batch, m.vertices.data(), m.vertices.size() / 4);
    m.vertices.clear();
  };
  for (size_t i = 0; i < m.slots.size(); ++i) {
    if (m.slots[i].attachment < 0) continue;
    const SlotData& sd = m.data->slots[i];
    const RegionAttachment& att = sd.attachments[m.slots[i].attachment];
    const Image* page = m.data->pages[att.page].get();
    if (!page->valid) continue;
    const Color4F c = m.slots[i].color * att.color * tint;
    const Color4B col{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    if (col.a == 0) continue;
    if (page != batch) {
      // The collected quads belong to the old page, so they go out before batch changes. Slots are
      // in draw order, and grouping them further by page would change what covers what.
      flush();
      batch = page;
    }
    // Corners go from bone space to the node's space and then through the node's own world
    // transform.
    const Affine w = st.world * m.bones[sd.bone].world;
    for (int k = 0; k < 4; ++k) {
      const Vec2 p = w.apply(att.corners[k]);
      m.vertices.push_back(Vertex{p.x, p.y, att.u[k], att.v[k], col});
    }
  }
  flush();
}

}  // namespace pw
