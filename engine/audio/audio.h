// Audio service: one music stream and any number of effects. The front end reports every call to
// the observers and hands it to a backend: the recording one (headless runs and tests: it plays
// nothing and keeps the state a player would have) or the SDL mixer one in a window. Effect ids
// are handed out here, counting from 1, so they are the same whatever the backend.
#pragma once

#include <memory>
#include <string>

namespace pw {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void playMusic(const std::string& path, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void setMusicVolume(float v) = 0;
  virtual void playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                          float gain) = 0;
  virtual void pauseEffect(unsigned id) = 0;
  virtual void resumeEffect(unsigned id) = 0;
  virtual void stopEffect(unsigned id) = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  virtual void stopAllEffects() = 0;
  virtual void preloadEffect(const std::string& path) = 0;
  virtual void setEffectsVolume(float v) = 0;
};

// Plays nothing; remembers what a real player would be doing.
class RecordingAudioBackend : public AudioBackend {
 public:
  void playMusic(const std::string& path, bool loop) override;
  void stopMusic() override { musicState_ = State::Stopped; }
  void pauseMusic() override {
    if (musicState_ == State::Playing) musicState_ = State::Paused;
  }
  void resumeMusic() override {
    if (musicState_ == State::Paused) musicState_ = State::Playing;
  }
  void setMusicVolume(float) override {}
  void playEffect(unsigned, const std::string&, bool, float, float, float) override {}
  void pauseEffect(unsigned) override {}
  void resumeEffect(unsigned) override {}
  void stopEffect(unsigned) override {}
  void pauseAllEffects() override {}
  void resumeAllEffects() override {}
  void stopAllEffects() override {}
  void preloadEffect(const std::string&) override {}
  void setEffectsVolume(float) override {}

  enum class State { Stopped, Playing, Paused };
  State musicState() const { return musicState_; }
  const std::string& musicPath() const { return musicPath_; }
  bool musicLoops() const { return musicLoop_; }

 private:
  State musicState_ = State::Stopped;
  std::string musicPath_;
  bool musicLoop_ = false;
};

class Audio {
 public:
  // Installs a backend (the recording one is there from the start).
  static void setBackend(std::unique_ptr<AudioBackend> b);
  static AudioBackend& backend();

  // ---- music
  static void playBackgroundMusic(const std::string& file, bool loop = false);
  // releaseData is accepted for the callers that pass it; the data is kept either way.
  static void stopBackgroundMusic(bool releaseData = false);
  static void pauseBackgroundMusic();
  static void resumeBackgroundMusic();
  static void setBackgroundMusicVolume(float v);
  static float backgroundMusicVolume();

  // ---- effects
  static unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                             float pan = 0.0f, float gain = 1.0f);
  static void pauseEffect(unsigned id);
  static void resumeEffect(unsigned id);
  static void stopEffect(unsigned id);
  static void pauseAllEffects();
  static void resumeAllEffects();
  static void stopAllEffects();
  static void preloadEffect(const std::string& file);
  static void setEffectsVolume(float v);
  static float effectsVolume();

  // Forgets volumes and ids (a fresh launch in tests).
  static void reset();
};

}  // namespace pw
