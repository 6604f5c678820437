// How the window opens on a phone and on the desktop: the flags and the SDL hints that decide
// the system bars, the orientation and the back key.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/sdl/sdl_window.h"

namespace pw {
namespace {

std::map<std::string, std::string> hints(const SdlWindow::Setup& s) {
  return {s.hints.begin(), s.hints.end()};
}

TEST(SdlWindowSetup, APhoneWindowIsFullScreenLandscapeAndKeepsTheBackKey) {
  const SdlWindow::Setup phone = SdlWindow::windowSetup(true);
  EXPECT_TRUE(phone.flags & SDL_WINDOW_FULLSCREEN) << "no immersive mode without it";
  EXPECT_TRUE(phone.flags & SDL_WINDOW_OPENGL);
  auto h = hints(phone);
  EXPECT_EQ(h[SDL_HINT_ORIENTATIONS], "LandscapeLeft LandscapeRight");
  EXPECT_EQ(h[SDL_HINT_ANDROID_TRAP_BACK_BUTTON], "1");
  EXPECT_EQ(h.size(), 2u);

  const SdlWindow::Setup desktop = SdlWindow::windowSetup(false);
  EXPECT_FALSE(desktop.flags & SDL_WINDOW_FULLSCREEN);
  EXPECT_TRUE(desktop.flags & SDL_WINDOW_RESIZABLE);
  EXPECT_TRUE(desktop.hints.empty());
  EXPECT_EQ(phone.flags & ~SDL_WINDOW_FULLSCREEN, desktop.flags);
}

}  // namespace
}  // namespace pw
