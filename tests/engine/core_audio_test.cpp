// The audio front end over a backend that behaves as a mixer does: a resume of all effects
// resumes every paused channel, so the front end keeps those paused one by one paused.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/audio/audio.h"

namespace pw::testing {
namespace {

class MixerLike : public RecordingAudioBackend {
 public:
  void playEffect(unsigned id, const std::string&, bool, float, float, float) override {
    paused[id] = false;
  }
  void pauseEffect(unsigned id) override { paused[id] = true; }
  void resumeEffect(unsigned id) override { paused[id] = false; }
  void stopEffect(unsigned id) override { paused.erase(id); }
  void pauseAllEffects() override {
    for (auto& [id, p] : paused) p = true;
  }
  void resumeAllEffects() override {
    for (auto& [id, p] : paused) p = false;
  }
  void stopAllEffects() override { paused.clear(); }
  std::map<unsigned, bool> paused;
};

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio::reset();
    auto b = std::make_unique<MixerLike>();
    mixer = b.get();
    Audio::setBackend(std::move(b));
  }
  void TearDown() override { Audio::reset(); }
  // Plays a loop; the recording backend needs no file, so the path is what the front end found.
  unsigned loop() {
    unsigned id = Audio::playEffect("loop.mp3", true);
    mixer->playEffect(id, "loop.mp3", true, 1, 0, 1);  // a missing file is not handed on
    return id;
  }
  MixerLike* mixer = nullptr;
};

TEST_F(AudioTest, AResumeOfAllLeavesEffectsPausedOneByOnePaused) {
  unsigned held = loop(), running = loop(), resumed = loop(), stopped = loop();
  Audio::pauseEffect(held);     // a tool resting: its loop waits
  Audio::pauseEffect(resumed);  // ...and goes on again
  Audio::resumeEffect(resumed);
  Audio::pauseEffect(stopped);
  Audio::stopEffect(stopped);
  Audio::pauseAllEffects();  // a popup, the background
  Audio::resumeAllEffects();
  EXPECT_TRUE(mixer->paused.at(held));
  EXPECT_FALSE(mixer->paused.at(running));
  EXPECT_FALSE(mixer->paused.at(resumed));
  EXPECT_FALSE(mixer->paused.count(stopped));
  // Resumed by its own id it plays again, and a later resume of all keeps it playing.
  Audio::resumeEffect(held);
  Audio::pauseAllEffects();
  Audio::resumeAllEffects();
  EXPECT_FALSE(mixer->paused.at(held));
}

}  // namespace
}  // namespace pw::testing
