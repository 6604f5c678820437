// The desktop window on SDL2 (and the phone's, on Android): a resizable window with a GL ES 2
// context made with the application's context attributes, drawn with the engine's GL renderer
// and the exact fit of the design space. The mouse (or the first finger) is the one touch,
// Escape, Backspace and the Android back key are the back key; minimising and restoring, or the
// phone pausing and resuming the app, are background and foreground; closing the window ends the
// director. Frames are paced by a fixed-step clock at the director's interval: each frame
// advances the game by exactly that interval, and each is due on screen one interval after the
// one before. A frame drawn ahead of time is shown when it is due (with vsync where the display
// refreshes at 60 Hz); a frame that runs behind is shown just before the next one draws, so that
// the next frame's update runs while GL still fills it; more than a frame behind, up to two frames
// run without being drawn, so that game time keeps to the clock. While the window is open the
// image cache's preparations are on: the renderer uploads what a scene made ready for the next.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"

struct SDL_Window;
union SDL_Event;

namespace pw {

class GlRenderer;

class SdlWindow {
 public:
  // Opens the window (width x height pixels) and its context and makes the director's view
  // factory give views of the window's size. Null with *error when it cannot; with no display
  // the error is kNoDisplay.
  static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height,
                                         std::string* error);
  static constexpr const char* kNoDisplay = "no display: run with --headless, or under xvfb-run";
  // What open() sets in the environment before SDL's video starts on a Linux desktop: no Compose
  // table for the X input method (the game reads no typed text) and no D-Bus bus launched when
  // the session has none. Variables the user set are kept.
  static void prepareDesktopEnvironment();
  // Whether the environment names a display SDL's video could open on a Linux desktop: an X
  // display, a Wayland display or its default socket, or a video driver chosen on purpose.
  // Without one, asking SDL would only print the display libraries' own complaints before the
  // game could say what to do. Elsewhere always true.
  static bool displayNamed();
  // How the window opens: its SDL window flags and the SDL hints set before video starts. A
  // phone's window is full screen (SDL turns on Android's immersive mode, which hides the
  // navigation bar, only for a fullscreen window), keeps to the two landscape orientations (with
  // a resizable window and no hint SDL may undo the manifest's landscape lock) and traps the
  // back key, which the game's navigation needs. The desktop's is a resizable window.
  struct Setup {
    uint32_t flags = 0;
    std::vector<std::pair<std::string, std::string>> hints;
  };
  static Setup windowSetup(bool phone);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // The frame loop. beforeFrame runs after the window's own input of the frame, before the
  // director's tick; returning false ends the loop. The loop also ends when the director ends.
  void run(const std::function<bool()>& beforeFrame);
  // Writes a CSV row for every frame shown to `out` (null: none), after a header line: the
  // frame's number and scene, the milliseconds of its update, of its drawing (the scene walk and
  // handing the quads to GL), of GL filling it (the loop waits for that while timing), of its
  // swap, their sum (the work), the time since the frame shown before it, and the screens its
  // quads filled (all, blended).
  void recordFrameTimes(std::ostream* out);
  // One turn of a frame loop that something else paces (the browser's animation frames): the
  // window's events, then `steps` director ticks, drawn and shown once after the last. False
  // once the director has ended.
  bool turn(int steps);
  // Draws the current frame and writes it as a PNG of the window's pixel size.
  bool screenshot(const std::string& path, std::string* error);
  // The drawable size in pixels.
  Size pixelSize() const;

 private:
  SdlWindow() = default;
  void handle(const SDL_Event& e);
  void pollEvents();
  void draw();
  Vec2 toPixels(float windowX, float windowY) const;
  void setBackground(bool background);
  void present();
  struct FrameTimes;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  bool background_ = false;
  // The fingers down, by touch id (the slot); -1 for a free slot.
  std::vector<long long> fingers_;
  std::unique_ptr<FrameTimes> times_;
};

}  // namespace pw
