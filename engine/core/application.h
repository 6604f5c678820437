// The application object: the platform calls it at launch, when the program goes to the
// background and when it comes back. Exactly one exists; the platform owns it.
#pragma once

#include <string>

namespace pw {

struct GLContextAttrs {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisamplingCount = 0;
};

class Application {
 public:
  Application();
  virtual ~Application();
  static Application* instance();

  // Called when the platform has finished starting; returns false to abort.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
  virtual void setAnimationInterval(float seconds);
  // Asked once, before the window exists.
  virtual void initGLContextAttrs() {}
  virtual std::string currentLanguage() const { return "en"; }
  virtual std::string platform() const { return "desktop"; }
  virtual std::string version() const { return "1.0"; }
  virtual bool openURL(const std::string& /*url*/) { return false; }
  virtual void applicationScreenSizeChanged(int /*w*/, int /*h*/) {}

  static void setGLContextAttrs(const GLContextAttrs& a);
  static GLContextAttrs glContextAttrs();
};

}  // namespace pw
