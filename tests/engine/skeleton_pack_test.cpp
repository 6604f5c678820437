// Every skeleton and particle effect in the generated asset pack loads without a single reported
// problem, draws, and (skeletons) plays each of its animations. Skips when there is no pack.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/assets/assets.h"
#include "engine/assets/image_cache.h"
#include "engine/core/log.h"
#include "engine/particles/particle_system.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_node.h"
#include "tests/engine/pack_root.h"
#include "tests/engine/particles_fixture.h"

namespace pw::testing {
namespace {

class PackFiles : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir_ = PEBBLEWICK_ASSET_DIR;
    if (!std::filesystem::is_directory(dir_)) GTEST_SKIP() << "no asset pack at " << dir_;
    pack_ = std::make_unique<PackRoot>(dir_.string(), /*quiet=*/false);
  }
  void TearDown() override {
    EngineTest::TearDown();
    pack_.reset();
  }
  std::vector<std::string> files(const char* ext) const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      if (e.path().extension() == ext) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string problems() const {
    std::string all;
    for (const std::string& p : Assets::problems()) all += p + "\n";
    return all;
  }

  std::filesystem::path dir_;
  std::unique_ptr<PackRoot> pack_;
};

TEST_F(PackFiles, EverySkeletonLoadsAndPlaysEachAnimation) {
  int skeletons = 0;
  for (const std::string& json : files(".json")) {
    std::string atlas = json.substr(0, json.size() - 5) + ".atlas";
    if (!Assets::find(atlas)) continue;  // not a skeleton (the pack's manifest)
    SCOPED_TRACE(json);
    ++skeletons;
    auto data = loadSkeletonData(json, atlas, 1.0f);
    ASSERT_TRUE(data);
    SkeletonNode* s = SkeletonNode::create(json, atlas);
    scene->addChild(s);
    EXPECT_GT(s->boundingBox().size.width, 0);
    for (const AnimationData& a : data->animations) {
      s->setToSetupPose();
      s->setAnimation(0, a.name, true);
      frames(20);
      EXPECT_FALSE(drawnFrame().calls.empty()) << a.name;
    }
    s->removeFromParent();
  }
  EXPECT_GT(skeletons, 0);
  EXPECT_TRUE(Assets::problems().empty()) << problems();
}

TEST_F(PackFiles, EveryParticleEffectLoadsAndEmits) {
  int effects = 0;
  for (const std::string& plist : files(".plist")) {
    SCOPED_TRACE(plist);
    ++effects;
    ParticleSystem* ps = ParticleSystem::create(plist);
    scene->addChild(ps);
    EXPECT_TRUE(ps->isLoaded());
    // Slow emitters (the tick emits two a second) show their first particle within 2 s.
    for (int i = 0; i < 120 && ps->particleCount() == 0; ++i) frames(1);
    EXPECT_GT(ps->particleCount(), 0u);
    EXPECT_FALSE(drawnFrame().calls.empty());
    ps->removeFromParent();
  }
  EXPECT_GT(effects, 0);
  EXPECT_TRUE(Assets::problems().empty()) << problems();
}

}  // namespace
}  // namespace pw::testing
