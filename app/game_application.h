// The one application object: the platform calls it at launch, on going to the background and on
// coming back. Launch sets up the view (1024 x 768 design space, exact fit), records the
// physical window size, starts the looping background music and runs the title screen.
#pragma once

#include "engine/core/application.h"
#include "engine/scene/scene.h"

class GameApplication : public pw::Application {
 public:
  GameApplication() = default;
  ~GameApplication() override = default;

  bool applicationDidFinishLaunching() override;
  // The frame loop stops in the background and starts again in the foreground; music and
  // effects are left as they are.
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  void initGLContextAttrs() override;

  // The banner fit: once the top banner has a height, the layer is shrunk vertically about the
  // middle of its bottom edge so that it ends at the banner's lower edge. A layer whose vertical
  // scale is no longer exactly 1 was fitted already and is left alone.
  static void GetBannerHeight(pw::Layer* layer);
};
