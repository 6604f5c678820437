#include <EGL/egl.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/png_decode.h"
#include "engine/core/director.h"
#include "engine/render/gl_renderer.h"
#include "engine/storage/regular_file.h"

namespace pw {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    if (error)
      *error = path + ": " + std::to_string(rgba.size()) + " bytes are not a " +
               std::to_string(width) + " x " + std::to_string(height) + " RGBA picture";
    return false;
  }
  // A screenshot replaces an earlier one whole, and never what is not a regular file.
  std::string why;
  bool ok = replaceRegularFile(
      path,
      [&](const std::string& temp, std::string* e) {
        if (encodePng(temp, width, height, rgba.data(), e)) return true;
        *e = path + e->substr(std::min(temp.size(), e->size()));
        return false;
      },
      &why);
  if (!ok && error) *error = why;
  return ok;
}

bool renderSceneToPng(const std::string& path, std::string* error) {
  Director& d = Director::instance();
  View* view = d.view();
  if (!view) {
    if (error) *error = "no view to take a screenshot of";
    return false;
  }
  Size frame = view->frameSize();
  int w = static_cast<int>(std::lround(frame.width)),
      h = static_cast<int>(std::lround(frame.height));
  // One offscreen context for the whole run, never destroyed: tearing EGL down from a static
  // destructor at exit races the driver's own clean-up.
  static HeadlessGl* gl = nullptr;
  if (!gl) {
    auto made = HeadlessGl::create(w, h, error);
    if (!made) return false;
    gl = made.release();
  }
  // A window's context stays the current one for its own frames.
  EGLDisplay prevDpy = eglGetCurrentDisplay();
  EGLContext prevCtx = eglGetCurrentContext();
  EGLSurface prevDraw = eglGetCurrentSurface(EGL_DRAW), prevRead = eglGetCurrentSurface(EGL_READ);

  gl->resize(w, h);
  gl->makeCurrent();
  GlRenderer& r = gl->renderer();
  r.beginFrame(frame, view->designSize());
  d.drawScene(r);
  r.endFrame();
  std::vector<uint8_t> pixels = r.readPixels(w, h);
  if (prevCtx != EGL_NO_CONTEXT) eglMakeCurrent(prevDpy, prevDraw, prevRead, prevCtx);
  return writePng(path, w, h, pixels, error);
}

}  // namespace pw
