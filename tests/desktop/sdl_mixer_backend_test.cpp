// The SDL_mixer audio backend on SDL's dummy audio driver (no sound card needed): volumes clamped
// on the way to the mixer, effects found again by id, and an id whose channel was reused by a
// newer effect no longer reaching it. Looping effects keep their channels busy however long the
// test takes, so nothing here depends on timing.
#include "engine/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/mp3_frames.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/observer.h"
#include "engine/platform/sdl/sdl_window.h"
#include "tests/support/temp_dir.h"

namespace pw {
namespace {

// The game opens its audio after its window, which has kept SDL from launching a D-Bus bus for
// a session without one (on a desktop with DISPLAY set, that bus's library otherwise leaves
// allocations the leak checker reports). These tests open the audio without a window.
const bool kDesktopPrepared = [] {
  SdlWindow::prepareDesktopEnvironment();
  return true;
}();

TEST(SdlMixerVolume, ClampsToTheMixerRange) {
  const std::pair<float, int> cases[] = {
      {0.0f, 0},  {0.4f, 51}, {1.0f, MIX_MAX_VOLUME}, {1.2f, MIX_MAX_VOLUME},
      {-0.5f, 0}, {0.5f, 64}};
  for (auto [v, want] : cases) EXPECT_EQ(SdlMixerBackend::mixerVolume(v), want) << v;
}

TEST(SdlMixerOpen, NoDeviceGivesNoBackend) {
  setLogQuiet(true);
  SDL_setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  EXPECT_EQ(SdlMixerBackend::open(), nullptr);
  SDL_setenv("SDL_AUDIODRIVER", "", 1);
  setLogQuiet(false);
}

// A device that cannot open is the game's one line, not the sound library's own complaints
// (ALSA prints a few lines for every device name it tries when nothing is there).
TEST(SdlMixerOpen, NoSoundDeviceIsOneLineOfTheGames) {
  pwtest::TempDir scratch;
  const std::string captured = scratch.file("stderr.txt");
  SDL_setenv("SDL_AUDIODRIVER", "alsa", 1);
  SDL_setenv("AUDIODEV", "pw_no_such_pcm", 1);
  std::fflush(stderr);
  const int saved = ::dup(2);
  FILE* to = std::fopen(captured.c_str(), "w");
  ASSERT_NE(to, nullptr);
  ::dup2(::fileno(to), 2);
  std::string why;
  auto mixer = SdlMixerBackend::open(&why);
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::fclose(to);
  SDL_setenv("AUDIODEV", "", 1);
  SDL_setenv("SDL_AUDIODRIVER", "", 1);
  ASSERT_EQ(mixer, nullptr) << "an ALSA device named pw_no_such_pcm opened";
  std::ifstream in(captured);
  const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(printed, "");
  EXPECT_EQ(why.rfind("audio: no sound device (", 0), 0u) << why;
  EXPECT_NE(why.find("): the game plays without sound"), std::string::npos) << why;
}

class SdlMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    mixer = SdlMixerBackend::open();
    if (!mixer) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    wav = scratch.file("beep.wav");
    writeWav(wav);
  }
  void TearDown() override {
    mixer.reset();
    SDL_setenv("SDL_AUDIODRIVER", "", 1);
  }

  // A tenth of a second of a 16-bit mono square wave.
  static void writeWav(const std::string& path) {
    const uint32_t rate = 22050, samples = rate / 10, bytes = samples * 2;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (uint32_t i = 0; i < samples; ++i) u16((i / 50) % 2 ? 8000 : static_cast<uint16_t>(-8000));
  }

  static int playing() { return Mix_Playing(-1); }
  static int paused() { return Mix_Paused(-1); }

  std::unique_ptr<SdlMixerBackend> mixer;
  pwtest::TempDir scratch;
  std::string wav;
};

TEST_F(SdlMixerTest, EffectsAreFoundByIdUntilTheirChannelIsReused) {
  mixer->playEffect(1, wav, true, 1, 0, 1);
  mixer->playEffect(2, wav, true, 1, 0, 1);
  ASSERT_EQ(playing(), 2);
  mixer->pauseEffect(2);
  EXPECT_EQ(paused(), 1);
  mixer->resumeEffect(2);
  EXPECT_EQ(paused(), 0);

  mixer->stopEffect(1);
  EXPECT_EQ(playing(), 1);
  // Effect 3 takes the channel effect 1 had; stopping 1 again must leave 3 alone.
  mixer->playEffect(3, wav, true, 1, 0, 1);
  EXPECT_EQ(playing(), 2);
  mixer->stopEffect(1);
  mixer->pauseEffect(1);
  EXPECT_EQ(playing(), 2);
  EXPECT_EQ(paused(), 0);

  mixer->pauseAllEffects();
  EXPECT_EQ(paused(), 2);
  mixer->resumeAllEffects();
  mixer->stopAllEffects();
  EXPECT_EQ(playing(), 0);
}

TEST_F(SdlMixerTest, EffectVolumeIsGainTimesTheClampedEffectsVolume) {
  mixer->setEffectsVolume(1.2f);
  mixer->playEffect(1, wav, true, 1, 0, 1.0f);
  mixer->playEffect(2, wav, true, 1, -1, 0.5f);
  int loud = -1, soft = -1;
  for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
    if (!Mix_Playing(ch)) continue;
    (loud < 0 ? loud : soft) = ch;
  }
  ASSERT_GE(soft, 0);
  EXPECT_EQ(Mix_Volume(loud, -1), MIX_MAX_VOLUME);
  EXPECT_EQ(Mix_Volume(soft, -1), 77);  // 0.5 x 1.2 = 0.6 of 128
  mixer->setEffectsVolume(0.5f);
  EXPECT_EQ(Mix_Volume(loud, -1), 64);
  EXPECT_EQ(Mix_Volume(soft, -1), 32);
}

TEST_F(SdlMixerTest, BadFilesAreReportedNotPlayed) {
  setLogQuiet(true);
  std::string junk = scratch.file("junk.mp3");
  std::ofstream(junk) << "not a sound";
  mixer->playEffect(1, junk, true, 1, 0, 1);
  mixer->playMusic(junk, true);
  mixer->preloadEffect("/nonexistent.wav");
  EXPECT_EQ(playing(), 0);
  // Each goes on the asset problem list, by its path when it is outside the pack.
  int junkProblems = 0;
  for (const std::string& p : Assets::problems())
    junkProblems += p.find("junk.mp3") != std::string::npos;
  EXPECT_GE(junkProblems, 1);
  mixer->preloadEffect(wav);
  mixer->unloadEffect(wav);
  mixer->unloadEffect(wav);
  setLogQuiet(false);
}

// An MP3 of `frames` silent MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz, stereo: 417 bytes
// each), after an Info frame that counts them when `info` is set.
std::string silentMp3(int frames, bool info = true) {
  auto frame = [] {
    std::string f(417, '\0');
    f[0] = '\xFF', f[1] = '\xFB', f[2] = '\x90', f[3] = '\x00';
    return f;
  };
  std::string out;
  if (info) {
    std::string tag = frame();
    const char counted[] = {'I', 'n', 'f', 'o', 0, 0, 0, 1, 0, 0, 0, static_cast<char>(frames)};
    tag.replace(36, sizeof counted, counted, sizeof counted);
    out += tag;
  }
  for (int i = 0; i < frames; ++i) out += frame();
  return out;
}

// Whether an MP3's frames are all there, from its bytes alone.
TEST(Mp3Frames, ACutOrDamagedFileIsNamed) {
  const std::string whole = silentMp3(20), bare = silentMp3(20, false);
  std::string flipped = whole;
  flipped[417 * 9] = 'x';  // the sync of the ninth sound frame
  const std::string id3 =
      std::string("ID3\x04\x00\x00\x00\x00\x00\x0a", 10) + std::string(10, 'T') + whole;
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;  // empty: whole
  };
  const Case cases[] = {
      {"whole", whole, ""},
      {"whole, no Info frame", bare, ""},
      {"after an ID3 tag", id3, ""},
      {"an ID3v1 tag at the end", whole + "TAG" + std::string(125, ' '), ""},
      {"cut inside a frame", whole.substr(0, whole.size() / 2), "is cut short: frame 10 needs 417"},
      {"cut inside a frame, no Info frame", bare.substr(0, 1000), "is cut short"},
      {"cut between frames", whole.substr(0, 417 * 11), "10 of its 20 frames"},
      {"a damaged frame header", flipped, "8 of its 20 frames"},
      {"an ID3 tag longer than the file", id3.substr(0, 15), "ID3 tag runs past"},
      {"no frames", "not a sound at all", "has no MPEG audio frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string problem =
        mp3FramesProblem(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    if (*c.says) {
      EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    } else {
      EXPECT_EQ(problem, "");
    }
  }
}

// A cut MP3 decodes (to where its frames stop), so only the asset check's look at its frames
// puts it on the problem list; a game that is not checking plays it without a word.
TEST_F(SdlMixerTest, AnAssetCheckReportsACutMp3ThatDecodes) {
  const std::string whole = scratch.file("whole.mp3"), cut = scratch.file("cut.mp3");
  const std::string bytes = silentMp3(30);
  std::ofstream(whole, std::ios::binary) << bytes;
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  setLogQuiet(true);
  Assets::clearProblems();
  mixer->preloadEffect(cut);
  EXPECT_TRUE(Assets::problems().empty());
  mixer->unloadEffect(cut);
  mixer->setDecodeEverySound(true);
  mixer->preloadEffect(whole);
  mixer->playMusic(cut, false);
  setLogQuiet(false);
  ASSERT_EQ(Assets::problems().size(), 1u);
  EXPECT_NE(Assets::problems()[0].find("cut.mp3"), std::string::npos);
  EXPECT_NE(Assets::problems()[0].find("is cut short"), std::string::npos);
  Assets::clearProblems();
}

// What the game asked for while the device was still opening is what plays once it is open.
TEST_F(SdlMixerTest, BackgroundOpeningStartsTheMusicAskedForMeanwhile) {
  mixer.reset();  // the fixture's own device; the background one opens its own
  struct Case {
    const char* name;
    std::function<void(BackgroundMixer&)> meanwhile;
    int musicPlaying, musicPaused;
  };
  const Case cases[] = {
      {"music", [&](BackgroundMixer& m) { m.playMusic(wav, true); }, 1, 0},
      {"paused music",
       [&](BackgroundMixer& m) {
         m.playMusic(wav, true);
         m.pauseMusic();
       },
       1, 1},
      {"stopped music",
       [&](BackgroundMixer& m) {
         m.playMusic(wav, true);
         m.stopMusic();
       },
       0, 0},
      {"effects only", [&](BackgroundMixer& m) { m.playEffect(1, wav, true, 1, 0, 1); }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackgroundMixer m;
    m.setMusicVolume(0.5f);
    c.meanwhile(m);
    ASSERT_TRUE(m.waitUntilOpen());
    EXPECT_EQ(Mix_PlayingMusic(), c.musicPlaying);
    // (SDL_mixer keeps its paused mark after the music stops, so it only says something while
    // music plays.)
    if (c.musicPlaying) {
      EXPECT_EQ(Mix_PausedMusic(), c.musicPaused);
    }
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    EXPECT_EQ(playing(), 0);  // an effect asked for before the device was there is dropped
    // Once open, calls go straight to the mixer.
    m.playEffect(2, wav, true, 1, 0, 1);
    EXPECT_EQ(playing(), 1);
  }
}

// The opened device comes into use at a frame's start, not in the middle of one: until then the
// game's calls still only shape what should be playing.
TEST_F(SdlMixerTest, TheOpenedDeviceIsTakenAtTheNextFrame) {
  mixer.reset();
  BackgroundMixer m;
  m.playMusic(wav, true);
  m.waitForOpener();
  m.playEffect(1, wav, true, 1, 0, 1);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(playing(), 0);
  Director::instance().tick(1.0 / 60);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  m.playEffect(2, wav, true, 1, 0, 1);
  EXPECT_EQ(playing(), 1);
}

// A mixer told to wait opens no device until it is asked to (a window asks once its first frame
// is shown); what the game asked for meanwhile then plays.
TEST_F(SdlMixerTest, AWaitingMixerOpensTheDeviceOnlyWhenAsked) {
  mixer.reset();
  {
    BackgroundMixer never(/*openNow=*/false);  // goes without ever opening: nothing to wait for
    never.playMusic(wav, true);
  }
  BackgroundMixer m(/*openNow=*/false);
  m.playMusic(wav, true);
  Director::instance().tick(1.0 / 60);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  m.open();
  m.open();  // a second call changes nothing
  ASSERT_TRUE(m.waitUntilOpen());
  EXPECT_EQ(Mix_PlayingMusic(), 1);
}

// The opener thread only opens the device: what the opening has to say (no device, a music file
// that is no sound) is logged and reported on the main thread, where the trace and the problem
// list live.
TEST(SdlMixerOpen, BackgroundOpeningReportsOnTheMainThread) {
  struct Lines : EngineObserver {
    std::vector<std::pair<std::thread::id, std::string>> lines;
    void onLog(const std::string& m) override { lines.emplace_back(std::this_thread::get_id(), m); }
  } seen;
  pwtest::TempDir scratch;
  const std::string junk = scratch.file("junk.mp3");
  std::ofstream(junk) << "not a sound";
  struct Case {
    const char* driver;
    const char* says;
  };
  const Case cases[] = {{"no_such_driver", "audio: no sound device"}, {"dummy", "junk.mp3"}};
  setLogQuiet(true);
  Observers::add(&seen);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    seen.lines.clear();
    Assets::clearProblems();
    SDL_setenv("SDL_AUDIODRIVER", c.driver, 1);
    {
      BackgroundMixer m;
      m.playMusic(junk, true);
      logLine("the game goes on while the device opens");  // a race under TSan if both log
      m.waitUntilOpen();
    }
    bool said = false;
    for (const auto& [thread, line] : seen.lines) {
      EXPECT_EQ(thread, std::this_thread::get_id()) << line;
      said |= line.find(c.says) != std::string::npos;
    }
    EXPECT_TRUE(said);
  }
  Observers::remove(&seen);
  SDL_setenv("SDL_AUDIODRIVER", "", 1);
  Assets::clearProblems();
  setLogQuiet(false);
}

TEST(SdlMixerOpen, BackgroundOpeningWithoutDeviceStaysSilent) {
  setLogQuiet(true);
  SDL_setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  {
    BackgroundMixer m;
    m.playMusic("/nonexistent.mp3", true);
    EXPECT_FALSE(m.waitUntilOpen());
    m.playMusic("/nonexistent.mp3", true);
    m.playEffect(1, "/nonexistent.wav", false, 1, 0, 1);
  }
  SDL_setenv("SDL_AUDIODRIVER", "", 1);
  setLogQuiet(false);
}

}  // namespace
}  // namespace pw
