// Audio playback through SDL2_mixer: one music stream and effects on mixer channels, behind the
// audio front end's backend interface (the front end hands out the effect ids and reports every
// call). Volumes above 1 (the game sets effects to 1.2) are clamped on the way to the mixer; the
// front end keeps the value as given. open() fails softly: with no audio device it logs once and
// the caller keeps the recording backend, so the game runs silent rather than not at all.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace pw {

class SdlMixerBackend : public AudioBackend {
 public:
  // Opens the audio device; null (after one log line) when there is none. With whyNot, the line
  // is not logged but put there (for a caller on another thread: logging is the main thread's).
  static std::unique_ptr<SdlMixerBackend> open(std::string* whyNot = nullptr);
  ~SdlMixerBackend() override;
  // Asset checks: music is decoded in full before it plays, like every effect, so that a file
  // that is no sound at all is reported (decode failures go on the asset problem list), and an
  // MP3 whose frames are cut short counts as a problem even though it decodes.
  void setDecodeEverySound(bool on) { decodeEvery_ = on; }

  void playMusic(const std::string& path, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void setMusicVolume(float v) override;
  void playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                  float gain) override;
  void pauseEffect(unsigned id) override;
  void resumeEffect(unsigned id) override;
  void stopEffect(unsigned id) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void stopAllEffects() override;
  void preloadEffect(const std::string& path) override;
  void setEffectsVolume(float v) override;
  // Frees a preloaded effect (its channels are stopped first).
  void unloadEffect(const std::string& path);

  // The mixer volume (0..MIX_MAX_VOLUME) for a volume of the game's scale, clamped to 0..1.
  static int mixerVolume(float v);

 private:
  SdlMixerBackend() = default;
  Mix_Chunk* chunk(const std::string& path);
  // Asset checks: a sound that decodes but is not whole (an MP3 cut short) is a problem too.
  void checkWhole(const std::string& path);
  // The channel effect `id` still plays on, or -1 when it finished or a newer effect took it.
  int channelOf(unsigned id) const;

  struct Playing {
    int channel;
    float gain;
  };
  Mix_Music* music_ = nullptr;
  bool decodeEvery_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<unsigned, Playing> effects_;
  std::vector<unsigned> channelOwner_;  // effect id per channel, 0 for none
  float effectsVolume_ = 1.0f;
};

// The mixer opened on a thread of its own, so that SDL's probing for a sound card (a good part of
// the first frame's time) does not hold up the first frame. Until the device is ready, the
// game's calls only shape what should be playing: the music and whether it is paused, the
// volumes, the preloads; effects asked for meanwhile are dropped (a sound late by a tenth of a
// second is worse than none). The opener thread only opens the device: its result is handed to
// the main thread at the next frame's start (MainQueue), which logs what went wrong, starts the
// music that should be playing and from then on sends every call to the mixer. So the log, the
// trace and the asset problem list are only ever touched on the main thread, and the device
// comes into use between two frames, never in the middle of one. With no device it stays
// silent, as open() does.
class BackgroundMixer : public AudioBackend {
 public:
  // The device starts opening at once, or with openNow false at open() (a window opens it once
  // its first frame is shown, so that the sound library's start does not hold that frame up).
  explicit BackgroundMixer(bool openNow = true);
  // Waits for the opening to finish, then closes the device.
  ~BackgroundMixer() override;
  // Starts the opening if it has not started.
  void open();
  // Blocks until the opening finished and takes its result; true when a device opened.
  bool waitUntilOpen();
  // Blocks until the opening finished (starting it if need be); its result is taken at the next
  // frame's start.
  void waitForOpener();

  void playMusic(const std::string& path, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void setMusicVolume(float v) override;
  void playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                  float gain) override;
  void pauseEffect(unsigned id) override;
  void resumeEffect(unsigned id) override;
  void stopEffect(unsigned id) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void stopAllEffects() override;
  void preloadEffect(const std::string& path) override;
  void setEffectsVolume(float v) override;

 private:
  // What the opener thread hands over; the only state both threads touch.
  struct Opening {
    std::mutex mutex;
    bool finished = false;
    std::unique_ptr<SdlMixerBackend> mixer;
    std::string whyNot;
  };
  // Main thread: takes the opener's result once it is there.
  void takeOpened();

  std::shared_ptr<Opening> opening_ = std::make_shared<Opening>();
  // Main thread only, from here on.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once destroyed
  bool started_ = false;                                        // the opener thread is started
  bool taken_ = false;                                          // the opening's result is taken
  std::unique_ptr<SdlMixerBackend> mixer_;                      // set once the device is open
  // What should be playing once the device is there.
  std::string music_;
  bool musicLoop_ = false, musicPaused_ = false;
  std::optional<float> musicVolume_, effectsVolume_;
  std::vector<std::string> preloads_;
  std::thread opener_;
};

}  // namespace pw
