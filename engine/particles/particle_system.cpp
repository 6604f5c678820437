/*
 * Simulates a particle effect and draws it as textured quads. A system made from a loaded config
 * starts at once through resetSystem; from then on update emits what the rate calls for, and step
 * ages and moves the live particles, until emission has stopped and the last one has died. Each
 * particle gets its rates of change at birth, so changing the life settings later affects new
 * particles alone. draw reads the particles without changing them and places them according to the
 * position type.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/image_cache.h"
#include "engine/core/random.h"
#include "engine/render/render_context.h"

namespace pw {

namespace {

// The delta fields are changes per second, fixed at birth, so that step can simply add delta times
// dt.
struct Particle {
  Vec2 pos;     // emitter space, relative to the emitter's origin
  Vec2 origin;  // where the emitter was at birth (parent space or scene, by position type)
  Vec2 velocity;
  float radialAccel, tangentialAccel;
  Color4F color, deltaColor;
  float size, deltaSize;
  float rotation, deltaRotation;
  float timeToLive;
};

// A random factor of 0.5 turns a base of 10 with variance 4 into 12.
float vary(float base, float variance) {
  return base + variance * Random::minus1to1();
}

float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

Color4F varyColor(const Color4F& c, const Color4F& v) {
  return {clamp01(vary(c.r, v.r)), clamp01(vary(c.g, v.g)), clamp01(vary(c.b, v.b)),
          clamp01(vary(c.a, v.a))};
}

// Clamps first, since repeated steps can carry a colour slightly past its end value. 0.5 gives
// 127.5, which rounds to 128.
uint8_t toByte(float v) {
  return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f));
}

}  // namespace

struct ParticleSystem::Impl {
  ParticleConfig config;
  bool loaded = false;
  ImagePtr image;
  std::vector<Particle> particles;
  std::vector<Vertex> vertices;
  double elapsed = 0;
  double emitDebt = 0;  // fractional particles owed to the emission rate
  size_t emitted = 0;
  bool active = false;
  bool autoRemove = false;

  void emit(Vec2 origin);
  void step(float dt);
};

void ParticleSystem::Impl::emit(Vec2 origin) {
  const ParticleConfig& c = config;
  Particle p;
  p.pos = {c.sourceVar.x * Random::minus1to1(), c.sourceVar.y * Random::minus1to1()};
  p.origin = origin;
  // A variance larger than the base can give a zero or negative life; the floor keeps `inv`
  // finite, at most about 10000.
  p.timeToLive = std::max(vary(c.life, c.lifeVar), 1e-4f);
  p.color = varyColor(c.startColor, c.startColorVar);
  Color4F end = varyColor(c.endColor, c.endColorVar);
  const float inv = 1.0f / p.timeToLive;
  // Chosen to reach the end colour just as the life runs out: red going from 1 to 0 over 2 seconds
  // changes by -0.5 a second.
  p.deltaColor = {(end.r - p.color.r) * inv, (end.g - p.color.g) * inv, (end.b - p.color.b) * inv,
                  (end.a - p.color.a) * inv};
  p.size = std::max(0.0f, vary(c.startSize, c.startSizeVar));
  // The sign test looks at the configured size, before any variance. Shrinking from 32 to 8 over 2
  // seconds gives -12 a second.
  p.deltaSize = c.endSize < 0 ? 0 : (std::max(0.0f, vary(c.endSize, c.endSizeVar)) - p.size) * inv;
  p.rotation = vary(c.startSpin, c.startSpinVar);
  p.deltaRotation = (vary(c.endSpin, c.endSpinVar) - p.rotation) * inv;
  const float a = degToRad(vary(c.angle, c.angleVar));
  const float speed = vary(c.speed, c.speedVar);
  p.velocity = {std::cos(a) * speed, std::sin(a) * speed};
  p.radialAccel = vary(c.radialAccel, c.radialAccelVar);
  p.tangentialAccel = vary(c.tangentialAccel, c.tangentialAccelVar);
  particles.push_back(p);
  ++emitted;
}

void ParticleSystem::Impl::step(float dt) {
  const Vec2 g = config.gravity;
  for (size_t i = 0; i < particles.size();) {
    Particle& p = particles[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) {
      // Order among particles does not matter, so the dead one takes the last one's place.
      p = particles.back();
      particles.pop_back();
      // `i` stays put, because the particle moved into this slot has not been stepped yet.
      continue;
    }
    Vec2 radial;
    const float len = p.pos.length();
    // A particle exactly at the emitter's origin has no outward direction, and its zero length
    // cannot be divided by.
    if (len > 0) radial = p.pos * (1.0f / len);
    // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
    const Vec2 tangential{-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel};
    const Vec2 accel = radial * p.radialAccel + tangential + g;
    p.velocity = p.velocity + accel * dt;
    // Uses the velocity just updated, so swapping these two steps would change every path.
    p.pos = p.pos + p.velocity * dt;
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    // Stops at zero, since a negative size would turn the quad inside out in draw.
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }
}

ParticleSystem::ParticleSystem() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because destroying it needs the full type.
ParticleSystem::~ParticleSystem() = default;

// A failed load still returns a node, never null. It has no particles and counts as finished, and
// isLoaded tells it apart.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  if (auto config = loadParticleConfig(plistFile)) return create(*config, plistFile);
  auto* ps = new ParticleSystem();
  ps->file_ = plistFile;
  return ps;
}

ParticleSystem* ParticleSystem::create(const ParticleConfig& config, const std::string& name) {
  auto* ps = new ParticleSystem();
  ps->file_ = name;
  ps->impl_->config = config;
  // Must be set before resetSystem, which does nothing on a system that is not loaded.
  ps->impl_->loaded = true;
  ps->impl_->image = ImageCache::instance().get(config.texture, "particle effect " + name);
  // maxParticles must not be negative, as it is cast to an unsigned size here and in update.
  // Reserving the maximum spares push_back from reallocating while the effect runs.
  ps->impl_->particles.reserve(static_cast<size_t>(config.maxParticles));
  ps->resetSystem();
  return ps;
}

bool ParticleSystem::isLoaded() const {
  return impl_->loaded;
}
void ParticleSystem::setDuration(float s) {
  impl_->config.duration = s;
}
float ParticleSystem::duration() const {
  return impl_->config.duration;
}
// Leaves emissionRate as it is, so a longer life means more particles alive at once, up to the
// maximum.
void ParticleSystem::setLife(float s) {
  impl_->config.life = s;
}
void ParticleSystem::setLifeVar(float s) {
  impl_->config.lifeVar = s;
}
float ParticleSystem::life() const {
  return impl_->config.life;
}
// Best set before anything is emitted: a live particle keeps the origin recorded under the old
// type, while draw reads it under the new one.
void ParticleSystem::setPositionType(ParticlePositionType t) {
  impl_->config.positionType = t;
}
// Ends emission only; live particles play out their remaining time.
void ParticleSystem::stopSystem() {
  impl_->active = false;
}
bool ParticleSystem::isActive() const {
  return impl_->active;
}
bool ParticleSystem::isFinished() const {
  return !impl_->active && impl_->particles.empty();
}
size_t ParticleSystem::particleCount() const {
  return impl_->particles.size();
}
size_t ParticleSystem::emittedTotal() const {
  return impl_->emitted;
}
void ParticleSystem::setAutoRemoveOnFinish(bool on) {
  impl_->autoRemove = on;
}

void ParticleSystem::resetSystem() {
  if (!impl_->loaded) return;
  impl_->particles.clear();
  impl_->elapsed = 0;
  impl_->emitDebt = 0;
  impl_->emitted = 0;
  impl_->active = true;
  // Needed on a restart, because update switches itself off once the effect has finished.
  enableUpdate();
}

void ParticleSystem::update(float dt) {
  Impl& m = *impl_;
  if (m.active) {
    const ParticleConfig& c = m.config;
    // Emit only for the part of the frame that lies within the duration.
    double emitTime = dt;
    // With a duration of 1 second, 0.95 elapsed and a frame of 0.1, particles are emitted for 0.05
    // seconds.
    if (c.duration >= 0) emitTime = std::clamp(c.duration - m.elapsed, 0.0, double(dt));
    const size_t most = static_cast<size_t>(c.maxParticles);
    if (m.particles.size() < most) {
      // At 100 a second a frame of 0.016 adds 1.6: one particle is emitted and 0.6 is carried
      // over.
      m.emitDebt += emitTime * c.emissionRate;
      // The small slack keeps sums of frame times such as 60 x (1/60) from falling just short.
      // No more than there is room for, so that the count always fits its type.
      auto due = static_cast<size_t>(std::min(std::floor(m.emitDebt + 1e-6), double(most)));
      Vec2 origin = position();
      // The origin must be in the space that draw measures travel in: the scene for Free, the
      // parent for Relative. Grouped ignores it.
      if (c.positionType == ParticlePositionType::Free) origin = convertToWorldSpace({0, 0});
      for (; due > 0 && m.particles.size() < most; --due) {
        m.emit(origin);
        m.emitDebt -= 1;
      }
      // The slack can emit a particle slightly early: a debt of 0.9999995 would drop just below
      // zero.
      m.emitDebt = std::max(m.emitDebt, 0.0);
      // A full effect does not save up particles to burst out when room frees up.
      if (m.particles.size() >= most) m.emitDebt = std::min(m.emitDebt, 1.0);
    }
    m.elapsed += dt;
    // Uses the same slack as the emission. A negative duration never ends by itself.
    if (c.duration >= 0 && m.elapsed >= c.duration - 1e-6) m.active = false;
  }
  // Runs whether or not emission is on, so the remaining particles finish. Those emitted just
  // above are aged by the full frame too.
  m.step(dt);
  if (isFinished()) {
    disableUpdate();
    // Kept last, because leaving the parent may release this node, and `m` refers into it.
    if (m.autoRemove) removeFromParent();
  }
}

void ParticleSystem::draw(RenderContext& ctx, const DrawState& st) {
  Impl& m = *impl_;
  if (m.particles.empty() || !m.image || !m.image->valid || st.opacity == 0) return;
  const Affine& w = st.world;
  // Particles that stay behind when the emitter moves are shifted by the emitter's travel since
  // their birth, measured in the space they stay in and carried into the scene's space.
  Affine toScene;  // linear part only is used
  Vec2 now;
  switch (m.config.positionType) {
    case ParticlePositionType::Grouped:
      // All zeros cancel the shift, so the particles move along with the emitter.
      toScene = Affine{0, 0, 0, 0, 0, 0};
      break;
    case ParticlePositionType::Relative:
      // The inverse takes parent space to emitter space and `w` takes that to the scene, so
      // together they carry travel measured in the parent into the scene.
      toScene = w * nodeToParentTransform().inverse();
      now = position();
      break;
    case ParticlePositionType::Free:
      now = w.apply({0, 0});
      break;
  }
  const float opacity = st.opacity / 255.0f;
  const float tint[3] = {st.color.r / 255.0f, st.color.g / 255.0f, st.color.b / 255.0f};
  m.vertices.resize(m.particles.size() * 4);
  Vertex* v = m.vertices.data();
  for (const Particle& p : m.particles) {
    // An emitter that has moved from x 10 to 50 since the birth gives -40, which holds the
    // particle back where it was.
    const Vec2 d = p.origin - now;
    const Vec2 shift{toScene.a * d.x + toScene.c * d.y, toScene.b * d.x + toScene.d * d.y};
    const Vec2 centre = w.apply(p.pos) + shift;
    // Half-size axes of the quad, turned clockwise by the particle's rotation, then into the scene.
    const float h = p.size * 0.5f;
    float c = 1, s = 0;
    if (p.rotation != 0) {
      const float r = degToRad(p.rotation);
      c = std::cos(r);
      s = std::sin(r);
    }
    // The local axes are (c, -s) and (s, c) times half the size, put through the linear part of
    // `w`. At 90 degrees the first is (0, -h), pointing down, which is a clockwise turn.
    const Vec2 ax{w.a * c * h - w.c * s * h, w.b * c * h - w.d * s * h};
    const Vec2 ay{w.a * s * h + w.c * c * h, w.b * s * h + w.d * c * h};
    const Color4B col{toByte(p.color.r * tint[0]), toByte(p.color.g * tint[1]),
                      toByte(p.color.b * tint[2]), toByte(p.color.a * opacity)};
    // For an unrotated quad the corners run bottom left, bottom right, top left, top right, an
    // order that drawQuads relies on.
    v[0] = {centre.x - ax.x - ay.x, centre.y - ax.y - ay.y, 0, 1, col};
    v[1] = {centre.x + ax.x - ay.x, centre.y + ax.y - ay.y, 1, 1, col};
    v[2] = {centre.x - ax.x + ay.x, centre.y - ax.y + ay.y, 0, 0, col};
    v[3] = {centre.x + ax.x + ay.x, centre.y + ax.y + ay.y, 1, 0, col};
    v += 4;
  }
  // The count is in quads, a quarter of the number of vertices.
  ctx.drawQuads(*m.image, m.vertices.data(), m.particles.size(),
                m.config.additive ? Blend::Additive : Blend::Alpha);
}

}  // namespace pw
