// The one sprite renderer: OpenGL ES 2.0, consecutive quads of one texture and blend mode drawn
// with one call, into whatever GL context is current (an SDL window, Android, the headless EGL
// context below). Exact fit: the design space spans the target by independent x and y factors.
// Textures are premultiplied; vertex colours stay straight (the shader premultiplies them).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_context.h"

namespace pw {

class GlRenderer : public RenderContext {
 public:
  GlRenderer();
  // Needs its context current (it deletes its GL objects).
  ~GlRenderer() override;
  // Compiles the plain sprite shader (the others at the end of the frames after the first, one a
  // frame, or when a frame first draws with them, whichever comes first); needs a
  // current context. False (with *error) on failure.
  bool init(std::string* error);
  // The context was lost and a new one is current (a phone that let its GL context go, SDL's
  // SDL_RENDER_DEVICE_RESET). The renderer's GL names mean nothing in the new context, so none is
  // deleted: the shaders and buffers are built again, and every picture uploads again at its
  // next draw (a file from the cache or the file itself, a glyph atlas or paint layer from its
  // own pixels). A frame still waiting to be shown is dropped. False (with *error) as init.
  bool contextLost(std::string* error);
  // Starts a frame into the current framebuffer of pixel size `target`, design size `design`.
  // Nothing is drawn into the framebuffer before the frame's first draw call goes to GL (at
  // endFrame, or earlier when a picture changes that quads of this frame already show).
  void beginFrame(Size target, Size design, Color4B clear = {0, 0, 0, 255});
  // Quads that show their picture texel for pixel are moved onto whole pixels and sampled
  // nearest (crisp, and cheaper); scaled or rotated ones are filtered linear.
  void drawQuads(const Image& image, const Vertex* vertices, size_t quads,
                 Blend blend = Blend::Alpha) override;
  // Flushes the last batch. With a present function the frame is handed to GL to fill (glFlush)
  // and shown later (see setPresent).
  void endFrame();
  // The window's swap. Set, a finished frame is shown just before the next frame's first draw
  // goes to GL, or at presentNow(): the next frame's update and scene walk then run while GL
  // still fills this one (a software rasteriser fills a frame on its own threads only once it is
  // flushed, and a swap waits for the fill). Unset, the caller swaps after endFrame.
  void setPresent(std::function<void()> present);
  // Shows the frame finished last, if it is not shown yet.
  void presentNow();
  // On by default: quads are cut to the part of their picture that shows anything, opaque ones
  // (and the opaque middle of a picture that has a large one) are drawn without blending, what an
  // opaque quad over the whole target hides is not drawn, nor quads that reach no pixel of it,
  // and pictures of one colour are drawn without reading their texture. Off draws every quad
  // whole, blended and textured; the screen is the same either way (the pixel tests compare the
  // two).
  void setFillCuts(bool on);
  // What a frame fills, in screens: the quads' area on the target (the part inside it) over the
  // target's, all of it and the part drawn blended. Counted only while measuring (benchmarks).
  struct Fill {
    double total = 0, blended = 0;
  };
  void setMeasureFill(bool on);
  // The frame drawn last (complete after endFrame).
  Fill fill() const;
  // Waits until GL has filled everything handed to it so far (timing a frame's whole cost).
  void finish();
  // Reads the current framebuffer (RGBA, rows from the top).
  std::vector<uint8_t> readPixels(int width, int height) const;
  // Draw calls issued in the last frame (for tests and benchmarks).
  int drawCalls() const;
  // Textures this renderer holds right now (a picture nobody draws any more is freed).
  size_t textureCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A GL ES 2 context without any display (EGL surfaceless platform, Mesa llvmpipe) rendering into
// an offscreen framebuffer of the given size. Used by headless runs for screenshots and tests.
// Desktop GL (a compatibility context) is there for tests of the desktop window's kind of context.
class HeadlessGl {
 public:
  enum class Api { Es2, Desktop };
  static std::unique_ptr<HeadlessGl> create(int width, int height, std::string* error,
                                            Api api = Api::Es2);
  ~HeadlessGl();
  void makeCurrent();
  void resize(int width, int height);
  // Destroys the context with everything in it, as a phone does that lets its GL context go,
  // makes a new one current and tells the renderer (contextLost). False with *error when the
  // new context cannot be made.
  bool remakeContext(std::string* error);
  int width() const;
  int height() const;
  GlRenderer& renderer();

 private:
  HeadlessGl();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Loads and starts the GL driver the headless contexts use (EGL's surfaceless display, kept for
// the process) without making a context. With Mesa the desktop window's driver is the same
// library, so a window that loads it on another thread while it connects to the display finds
// it loaded. Safe to call from any thread; false with *error when there is no such display.
bool loadGlDriver(std::string* error);

// Writes RGBA pixels (rows from the top) as a PNG file.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

// Draws the director's running scene once, offscreen, at the view's frame size, and writes it as
// a PNG: what a headless screenshot is. Creates the headless context on first use. A window takes
// its screenshots from its own renderer instead (readPixels, then writePng).
bool renderSceneToPng(const std::string& path, std::string* error);

}  // namespace pw
