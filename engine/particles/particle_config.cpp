/*
 * Builds the parameters of a particle effect from its property list. The bytes come from Assets
 * and go through parsePlist, and a Reader then copies typed values over the defaults already in
 * ParticleConfig. A missing key leaves its default, a value of the wrong type is reported and
 * leaves it too, and a count or rate out of range is reported and clamped. Loading gives up when
 * the bytes cannot be read, the list does not parse or there is no picture name.
 */
#include "engine/particles/particle_config.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.h"
#include "engine/formats/asset_names.h"
#include "engine/formats/plist.h"

namespace pw {

namespace {

// A particle count beyond this is a broken file, not an effect (the game's largest is a few
// hundred).
constexpr int kMostParticles = 10000;
// Particles a second: far above any effect, and small enough that a frame's share of it is an
// exact count.
constexpr float kMostEmissionRate = 1e6f;

// Typed look-ups that report a value of the wrong type and fall back to the default.
class Reader {
 public:
  Reader(const PlistDict& d, const std::string& file) : d_(d), file_(file) {}

  // `out` holds the default on entry and is written only when a usable value is found.
  void number(const char* key, float& out) const {
    const PlistValue* v = d_.get(key);
    if (!v) return;
    if (auto* n = std::get_if<double>(v)) {
      // Keeps the value well within the range of float, whose largest is about 3.4e38. NaN and
      // infinity fail the comparison as well and end up in the report.
      if (std::fabs(*n) < 1e30) {
        out = static_cast<float>(*n);
        return;
      }
    } else if (auto* b = std::get_if<bool>(v)) {
      out = *b ? 1.0f : 0.0f;
      return;
    }
    Assets::reportProblem(file_, std::string("key \"") + key + "\" should be a number");
  }
  // The prefix "startColor" reads "startColorRed" and its three companions. Each channel falls
  // back separately, so a file may give just some of them.
  void colour(const char* prefix, Color4F& out) const {
    const std::string p = prefix;
    number((p + "Red").c_str(), out.r);
    number((p + "Green").c_str(), out.g);
    number((p + "Blue").c_str(), out.b);
    number((p + "Alpha").c_str(), out.a);
  }
  bool has(const char* key) const { return d_.get(key) != nullptr; }
  // Gives an empty string both for a missing key and for a wrong type, but reports just the
  // latter.
  std::string text(const char* key) const {
    const PlistValue* v = d_.get(key);
    if (auto* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
    if (v) Assets::reportProblem(file_, std::string("key \"") + key + "\" should be a string");
    return {};
  }

 private:
  // References, so the dictionary and the file name must outlive the Reader.
  const PlistDict& d_;
  const std::string& file_;
};

// Pairs a key with the field it fills, so another plain float parameter needs one more row in the
// table and no code.
struct NumberKey {
  const char* key;
  float ParticleConfig::*field;
};

constexpr NumberKey kNumberKeys[] = {
    {"duration", &ParticleConfig::duration},
    {"particleLifespan", &ParticleConfig::life},
    {"particleLifespanVariance", &ParticleConfig::lifeVar},
    {"angle", &ParticleConfig::angle},
    {"angleVariance", &ParticleConfig::angleVar},
    {"speed", &ParticleConfig::speed},
    {"speedVariance", &ParticleConfig::speedVar},
    {"radialAcceleration", &ParticleConfig::radialAccel},
    {"radialAccelVariance", &ParticleConfig::radialAccelVar},
    {"tangentialAcceleration", &ParticleConfig::tangentialAccel},
    {"tangentialAccelVariance", &ParticleConfig::tangentialAccelVar},
    {"startParticleSize", &ParticleConfig::startSize},
    {"startParticleSizeVariance", &ParticleConfig::startSizeVar},
    {"finishParticleSize", &ParticleConfig::endSize},
    {"finishParticleSizeVariance", &ParticleConfig::endSizeVar},
    {"rotationStart", &ParticleConfig::startSpin},
    {"rotationStartVariance", &ParticleConfig::startSpinVar},
    {"rotationEnd", &ParticleConfig::endSpin},
    {"rotationEndVariance", &ParticleConfig::endSpinVar},
};

}  // namespace

std::optional<ParticleConfig> loadParticleConfig(const std::string& file) {
  auto bytes = Assets::readBytes(file, "particle effect");
  if (!bytes) return std::nullopt;
  std::string error;
  auto dict = parsePlist(*bytes, error);
  if (!dict) {
    Assets::reportProblem(file, error);
    return std::nullopt;
  }
  Reader r(*dict, file);
  ParticleConfig c;
  c.texture = r.text("textureFileName");
  if (c.texture.empty()) {
    Assets::reportProblem(file, "has no \"textureFileName\" (the particle picture)");
    return std::nullopt;
  }
  c.texture = siblingAssetName(file, c.texture);

  // Goes through a float because Reader writes floats; whole numbers up to kMostParticles are
  // exact in that type.
  float maxParticles = static_cast<float>(c.maxParticles);
  r.number("maxParticles", maxParticles);
  if (!(maxParticles >= 0 && maxParticles <= kMostParticles)) {
    Assets::reportProblem(file, "\"maxParticles\" " + std::to_string(maxParticles) +
                                    " is out of range (0 to " + std::to_string(kMostParticles) +
                                    ")");
    maxParticles = std::clamp(maxParticles, 0.0f, static_cast<float>(kMostParticles));
  }
  // Drops any fraction: 12.7 becomes 12.
  c.maxParticles = static_cast<int>(maxParticles);
  // Has to run before the emission rate is derived below, which divides by c.life.
  for (const NumberKey& k : kNumberKeys) r.number(k.key, c.*k.field);
  r.number("gravityx", c.gravity.x);
  r.number("gravityy", c.gravity.y);
  r.number("sourcePositionVariancex", c.sourceVar.x);
  r.number("sourcePositionVariancey", c.sourceVar.y);
  r.colour("startColor", c.startColor);
  r.colour("startColorVariance", c.startColorVar);
  r.colour("finishColor", c.endColor);
  r.colour("finishColorVariance", c.endColorVar);

  // Without a rate the effect keeps its maximum alive: one new particle for each that dies.
  c.emissionRate = c.life > 0 ? static_cast<float>(c.maxParticles) / c.life : 0.0f;
  // With 200 particles living 4 seconds the derived rate is 50 a second, and it stands unless the
  // file gives its own.
  r.number("emissionRate", c.emissionRate);
  // A derived rate can fail this too: 10000 particles living 0.001 seconds would need 10 million a
  // second and get 1 million.
  if (!(c.emissionRate >= 0 && c.emissionRate <= kMostEmissionRate)) {
    Assets::reportProblem(file, "\"emissionRate\" is out of range (0 to 1000000 a second)");
    c.emissionRate = std::clamp(c.emissionRate, 0.0f, kMostEmissionRate);
  }

  float additive = 0;
  r.number("blendAdditive", additive);
  // Files written for GL blend factors say additive as a destination factor of GL_ONE (1).
  float destination = 0;
  if (r.has("blendFuncDestination")) r.number("blendFuncDestination", destination);
  // Either key is enough, so a destination of 1 makes the effect additive even if blendAdditive is
  // 0.
  c.additive = additive != 0 || destination == 1;

  if (r.has("positionType")) {
    // Starts at 1, so a value of the wrong type, already reported by number, matches no branch
    // below and keeps the default without a second report.
    float type = 1;
    r.number("positionType", type);
    if (type == 0)
      c.positionType = ParticlePositionType::Free;
    else if (type == 2)
      c.positionType = ParticlePositionType::Grouped;
    else if (type != 1)
      Assets::reportProblem(file,
                            "\"positionType\" should be 0 (free), 1 (relative) or 2 (grouped)");
  }
  return c;
}

}  // namespace pw
