#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>
#include <mutex>

#include "engine/render/gl_renderer.h"

namespace pw {

namespace {

// Matches whole names in a space-separated list. Looking for EGL_KHR_image in "EGL_KHR_image_base
// EGL_KHR_image", the first hit is rejected because '_' follows it, and the search goes on to the
// second. A null list counts as having no extensions.
bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// EGL hands out one display per platform, and eglTerminate would end it for every context at
// once (and unload the driver), so it is initialised on first use and kept for the process.
// A window may start it on a thread of its own (loadGlDriver), hence the lock.
EGLDisplay sharedDisplay(std::string* error) {
  static std::mutex lock;
  static EGLDisplay dpy = EGL_NO_DISPLAY;
  std::lock_guard<std::mutex> hold(lock);
  if (dpy != EGL_NO_DISPLAY) return dpy;
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!hasExtension(client, "EGL_MESA_platform_surfaceless")) {
    *error = "EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless)";
    return EGL_NO_DISPLAY;
  }
  auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getDisplay) {
    *error = "eglGetPlatformDisplayEXT is not available";
    return EGL_NO_DISPLAY;
  }
  // The surfaceless platform takes no native display (EGL_DEFAULT_DISPLAY, a null pointer; some
  // EGL headers define that as the integer 0, which does not convert).
  EGLDisplay d = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
  EGLint major = 0, minor = 0;
  if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
    *error = "the surfaceless EGL display does not initialise (EGL error " +
             std::to_string(eglGetError()) + ")";
    return EGL_NO_DISPLAY;
  }
  dpy = d;
  return dpy;
}

}  // namespace

bool loadGlDriver(std::string* error) {
  // sharedDisplay writes its message without a null check, so it gets a local string; the caller's
  // error may be null.
  std::string why;
  bool ok = sharedDisplay(&why) != EGL_NO_DISPLAY;
  if (!ok && error) *error = "headless GL: " + why;
  return ok;
}

struct HeadlessGl::Impl {
  EGLDisplay dpy = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  EGLContext ctx = EGL_NO_CONTEXT;
  GLuint fbo = 0, color = 0;
  int width = 0, height = 0;
  HeadlessGl::Api api = HeadlessGl::Api::Es2;
  std::unique_ptr<GlRenderer> renderer;

  // Gives the existing texture new storage and attaches it again, so the object names survive a
  // resize. The pixels start undefined. Leaves the framebuffer bound but does not touch the
  // viewport, which callers set.
  bool allocate(int w, int h) {
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    width = w;
    height = h;
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }

  // Makes a context current with an offscreen framebuffer of w x h; empty, or what failed.
  std::string makeContext(int w, int h) {
    const bool es = api == HeadlessGl::Api::Es2;
    // EGL's API is chosen per thread: each context is made with its own.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API))
      return es ? "EGL has no OpenGL ES" : "EGL has no desktop OpenGL";
    const EGLint esAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    const EGLint desktopAttribs[] = {EGL_NONE};
    ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, es ? esAttribs : desktopAttribs);
    if (ctx == EGL_NO_CONTEXT)
      return std::string(es ? "no OpenGL ES 2 context" : "no desktop OpenGL context") +
             " (EGL error " + std::to_string(eglGetError()) + ")";
    if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx))
      return "the context cannot be made current (EGL error " + std::to_string(eglGetError()) + ")";
    glGenFramebuffers(1, &fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (!allocate(w, h))
      return "the offscreen framebuffer of " + std::to_string(w) + " x " + std::to_string(h) +
             " is incomplete";
    return {};
  }

  // Lets the context go with everything in it; nothing is deleted one by one.
  void dropContext() {
    eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(dpy, ctx);
    ctx = EGL_NO_CONTEXT;
    fbo = color = 0;
  }
};

HeadlessGl::HeadlessGl() : impl_(std::make_unique<Impl>()) {}

HeadlessGl::~HeadlessGl() {
  Impl& m = *impl_;
  if (m.ctx != EGL_NO_CONTEXT) {
    makeCurrent();
    m.renderer.reset();
    if (m.fbo) glDeleteFramebuffers(1, &m.fbo);
    if (m.color) glDeleteTextures(1, &m.color);
    m.dropContext();
  }
}

std::unique_ptr<HeadlessGl> HeadlessGl::create(int width, int height, std::string* error, Api api) {
  std::string why;
  auto fail = [&](std::string msg) {
    if (error) *error = "headless GL: " + msg;
    return std::unique_ptr<HeadlessGl>();
  };
  if (width <= 0 || height <= 0)
    return fail("bad size " + std::to_string(width) + " x " + std::to_string(height));
  std::unique_ptr<HeadlessGl> gl(new HeadlessGl());
  Impl& m = *gl->impl_;
  m.dpy = sharedDisplay(&why);
  if (m.dpy == EGL_NO_DISPLAY) return fail(why);
  if (!hasExtension(eglQueryString(m.dpy, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
    return fail("EGL cannot make a context current without a surface");
  m.api = api;
  // No surface is ever made, and the default surface type (a window) would match nothing.
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE,
                                  api == Api::Es2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_BIT, EGL_NONE};
  EGLint count = 0;
  if (!eglChooseConfig(m.dpy, configAttribs, &m.config, 1, &count) || count < 1)
    return fail(api == Api::Es2 ? "no EGL configuration renders OpenGL ES 2"
                                : "no EGL configuration renders desktop OpenGL");
  why = m.makeContext(width, height);
  if (!why.empty()) return fail(why);
  m.renderer = std::make_unique<GlRenderer>();
  if (!m.renderer->init(&why)) return fail(why);
  gl->makeCurrent();
  return gl;
}

bool HeadlessGl::remakeContext(std::string* error) {
  Impl& m = *impl_;
  m.dropContext();
  std::string why = m.makeContext(m.width, m.height);
  if (why.empty()) m.renderer->contextLost(&why);
  if (!why.empty()) {
    if (error) *error = "headless GL: " + why;
    return false;
  }
  makeCurrent();
  return true;
}

void HeadlessGl::makeCurrent() {
  Impl& m = *impl_;
  eglBindAPI(m.api == Api::Es2 ? EGL_OPENGL_ES_API : EGL_OPENGL_API);
  eglMakeCurrent(m.dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, m.ctx);
  glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
  glViewport(0, 0, m.width, m.height);
}

// An empty or unchanged size is ignored without touching GL. Otherwise this context stays current
// afterwards.
void HeadlessGl::resize(int width, int height) {
  if (width <= 0 || height <= 0 || (width == impl_->width && height == impl_->height)) return;
  makeCurrent();
  impl_->allocate(width, height);
  glViewport(0, 0, width, height);
}

int HeadlessGl::width() const {
  return impl_->width;
}
int HeadlessGl::height() const {
  return impl_->height;
}
GlRenderer& HeadlessGl::renderer() {
  return *impl_->renderer;
}

}  // namespace pw

#if defined(__SANITIZE_ADDRESS__)
// Mesa's software driver keeps a few allocations per context that it never frees; they are the
// driver's, not ours, so leak checks of every program that draws headless leave them out.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n";
}
#endif
