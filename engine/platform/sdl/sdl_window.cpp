#include "engine/platform/sdl/sdl_window.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <thread>

#include "engine/assets/image_cache.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/startup_clock.h"
#include "engine/core/std_shims.h"
#include "engine/platform/input_router.h"
#include "engine/render/gl_renderer.h"
#include "engine/scene/scene.h"

namespace pw {

namespace {

// How many frames in a row may run without being drawn when the loop is behind its clock.
constexpr int kMaxUndrawnFrames = 2;

// The director's view factory is a plain function, so the window's size waits for it here.
Size g_windowPixels(1024, 768);

std::unique_ptr<View> windowView(const std::string& name) {
  return std::make_unique<View>(name, g_windowPixels);
}

// The kinds of GL context a window may draw with: the renderer's shaders are GL ES 2 and read as
// GLSL 1.20 on desktop GL 2.1.
enum class GlApi { Es2, Desktop21 };

void setContextAttributes(const GLContextAttrs& a, GlApi api) {
  SDL_GL_ResetAttributes();
  const bool desktop = api == GlApi::Desktop21;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      desktop ? SDL_GL_CONTEXT_PROFILE_COMPATIBILITY : SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desktop ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
  // Nothing the renderer draws tests depth or stencil, and a window with either buffer costs a
  // software rasteriser its fast path on every pixel: the window gets neither, whatever the
  // game's attributes ask for (they stay as asked, for platforms that read them).
  (void)a.depth;
  (void)a.stencil;
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisamplingCount > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisamplingCount);
}

#if defined(__linux__) && !defined(__ANDROID__)
// Where D-Bus looks for the session's bus when the environment names none.
bool userBusExists() {
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat st {};
  return stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}
#endif

bool isBackKey(SDL_Keycode k) {
  return k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK;
}

#if defined(__ANDROID__)
constexpr bool kPhone = true;
#else
constexpr bool kPhone = false;
#endif
// The contexts a window tries, best first. A desktop computer's driver draws the same frames
// faster on desktop GL (Mesa's llvmpipe: about a tenth less per frame), with GL ES 2 where it has
// none; PEBBLEWICK_GL=es keeps to GL ES 2. Phones and the web have GL ES only.
std::vector<GlApi> contextKinds() {
#if defined(__linux__) && !defined(__ANDROID__)
  const char* chosen = SDL_getenv("PEBBLEWICK_GL");
  if (chosen && std::strcmp(chosen, "es") == 0) return {GlApi::Es2};
  return {GlApi::Desktop21, GlApi::Es2};
#else
  return {GlApi::Es2};
#endif
}
// The web build runs without threads: pictures are not decoded ahead there.
#if defined(__EMSCRIPTEN__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

}  // namespace

// The rows of recordFrameTimes. A frame's row is written once its swap returns, which may be in
// the next frame's drawing (see GlRenderer::setPresent).
struct SdlWindow::FrameTimes {
  struct Row {
    uint64_t frame = 0;
    std::string scene;
    double update = 0, draw = 0, finish = 0;
    GlRenderer::Fill fill;
  };
  std::ostream* out = nullptr;
  double msPerTick = 0;
  std::optional<Row> drawn;  // drawn, not shown yet
  double swapsMs = 0;        // swap time inside the span being timed
  Uint64 lastShown = 0;

  double ms(Uint64 ticks) const { return static_cast<double>(ticks) * msPerTick; }
  void shown(Uint64 start, Uint64 end) {
    swapsMs += ms(end - start);
    if (!drawn) return;
    const Row& r = *drawn;
    const double swap = ms(end - start);
    char line[256];
    std::snprintf(line, sizeof line, ",%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f\n", r.update, r.draw,
                  r.finish, swap, r.update + r.draw + r.finish + swap,
                  lastShown ? ms(end - lastShown) : 0.0, r.fill.total, r.fill.blended);
    *out << r.frame << ',' << r.scene << line;
    lastShown = end;
    drawn.reset();
  }
};

void SdlWindow::recordFrameTimes(std::ostream* out) {
  if (!out) {
    times_.reset();
    renderer_->setMeasureFill(false);
    return;
  }
  times_ = std::make_unique<FrameTimes>();
  times_->out = out;
  times_->msPerTick = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  *out
      << "frame,scene,update_ms,draw_ms,gl_fill_ms,swap_ms,work_ms,interval_ms,fill,blended_fill\n";
  renderer_->setMeasureFill(true);
}

void SdlWindow::present() {
  const Uint64 start = SDL_GetPerformanceCounter();
  SDL_GL_SwapWindow(window_);
  if (times_) times_->shown(start, SDL_GetPerformanceCounter());
}

SdlWindow::Setup SdlWindow::windowSetup(bool phone) {
  Setup s;
  s.flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (phone) {
    s.flags |= SDL_WINDOW_FULLSCREEN;
    s.hints = {{SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight"},
               {SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1"}};
  }
  return s;
}

void SdlWindow::prepareDesktopEnvironment() {
#if defined(__linux__) && !defined(__ANDROID__)
  // The game reads no typed text, yet SDL opens the X input method, which parses the locale's
  // whole Compose table (about 20 ms before the first frame); with no table it has nothing to
  // parse. A table the user names is still read.
  SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
  // With no session bus to talk to, the D-Bus library SDL starts would fork a helper to launch
  // one: a bus no other program uses, left running after the game. A child forked while the
  // driver and picture threads run may find a lock one of them held and hang before it execs,
  // so the window does not let it try. A bus the session has (named in the environment or at
  // the user's runtime folder) is used as before.
  if (!SDL_getenv("DBUS_SESSION_BUS_ADDRESS") && !userBusExists())
    SDL_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
#endif
}

bool SdlWindow::displayNamed() {
#if defined(__linux__) && !defined(__ANDROID__)
  auto named = [](const char* var) {
    const char* v = SDL_getenv(var);
    return v && *v;
  };
  if (named("DISPLAY") || named("WAYLAND_DISPLAY") || named("SDL_VIDEODRIVER")) return true;
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  return runtime && *runtime && stat((std::string(runtime) + "/wayland-0").c_str(), &st) == 0 &&
         S_ISSOCK(st.st_mode);
#else
  return true;
#endif
}

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height,
                                           std::string* error) {
  startupStamp("window");
  const Setup setup = windowSetup(kPhone);
  for (const auto& [name, value] : setup.hints) SDL_SetHint(name.c_str(), value.c_str());
#if defined(__linux__) && !defined(__ANDROID__)
  prepareDesktopEnvironment();
  // Loading the GL driver (Mesa and LLVM, tens of milliseconds) is most of a window's start: it
  // loads on a thread of its own while SDL connects to the display, and is done before the
  // window asks GLX for it, so the two never start the driver at once.
  JoiningThread driverLoader([] { loadGlDriver(nullptr); });
#else
  JoiningThread driverLoader;
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = kNoDisplay;
    return nullptr;
  }
  // With no display SDL falls back to drivers that draw nowhere; a window nobody can see is no
  // window, unless someone chose such a driver on purpose through SDL_VIDEODRIVER.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  bool invisible =
      driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                 std::strcmp(driver, "evdev") == 0);
  if (invisible && !(chosen && *chosen)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    *error = kNoDisplay;
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  const Uint32 flags = setup.flags;
  startupStamp("video");
  if (driverLoader.joinable()) driverLoader.join();
  startupStamp("driver");
  // Some displays (a bare Xvfb) have no visual with every bit the game asks for; the game draws
  // the same without alpha, depth or stencil bits in the window itself. Each kind of context is
  // tried with the game's attributes, then with the display's defaults, until one is made and
  // the renderer starts in it.
  const GLContextAttrs tries[] = {Application::glContextAttrs(),
                                  GLContextAttrs{8, 8, 8, 0, 0, 0, 0}};
  std::string failure;
  for (GlApi api : contextKinds()) {
    for (const GLContextAttrs& attrs : tries) {
      if (w->context_) SDL_GL_DeleteContext(w->context_);
      if (w->window_) SDL_DestroyWindow(w->window_);
      w->context_ = nullptr;
      setContextAttributes(attrs, api);
      w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, flags);
      startupStamp("created");
      if (!w->window_) {
        *error = std::string(kNoDisplay) + " (" + SDL_GetError() + ")";
        return nullptr;
      }
      w->context_ = SDL_GL_CreateContext(w->window_);
      startupStamp("context");
      const char* kind = api == GlApi::Es2 ? "GL ES 2" : "desktop GL 2.1";
      const char* with = &attrs == &tries[0] ? "the game's attributes" : "the display's defaults";
      if (!w->context_) {
        failure = std::string("cannot create a GL context for the window: ") + SDL_GetError();
        logLine(std::string("window: no ") + kind + " context with " + with + " (" +
                SDL_GetError() + ")");
        continue;
      }
      SDL_GL_MakeCurrent(w->window_, w->context_);
      w->renderer_ = std::make_unique<GlRenderer>();
      if (w->renderer_->init(&failure)) break;
      logLine(std::string("window: the renderer does not start in a ") + kind + " context (" +
              failure + ")");
      w->renderer_.reset();
    }
    if (w->renderer_) break;
  }
  if (!w->renderer_) {
    *error = failure;
    return nullptr;
  }
  // The loop paces frames by its own clock; where the display refreshes at the game's 60 Hz, the
  // swap also waits for the refresh (no tearing, and frames land exactly a refresh apart).
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(w->window_);
  const bool sixty = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
                     mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
  if (!sixty || SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
  SdlWindow* shown = w.get();
  w->renderer_->setPresent([shown] { shown->present(); });
  startupStamp("renderer");
  g_windowPixels = w->pixelSize();
  Director::setViewFactory(&windowView);
  // The renderer uploads what the running scene has made ready for the next one (decoded on a
  // thread of the cache's own).
  ImageCache::instance().setPreparing(kThreads);
  return w;
}

SdlWindow::~SdlWindow() {
  ImageCache::instance().setPreparing(false);
  renderer_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last SDL user shuts SDL down, which also lets go of its desktop-bus connection.
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

Size SdlWindow::pixelSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return Size(static_cast<float>(w), static_cast<float>(h));
}

Vec2 SdlWindow::toPixels(float x, float y) const {
  // Mouse coordinates are in window units; on a high-density display a unit is several pixels.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  Size px = pixelSize();
  return {ww > 0 ? x * px.width / ww : x, wh > 0 ? y * px.height / wh : y};
}

void SdlWindow::setBackground(bool background) {
  if (background == background_) return;
  background_ = background;
  Application* app = Application::instance();
  if (!app) return;
  if (background) {
    app->applicationDidEnterBackground();
  } else {
    app->applicationWillEnterForeground();
  }
}

void SdlWindow::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      Director::instance().end();
      break;
    // A phone pausing and resuming the activity (the window events may come as well; the
    // application hears each change once).
    case SDL_APP_WILLENTERBACKGROUND:
      setBackground(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      setBackground(false);
      break;
    // The phone let the GL context go while the app was away; SDL has made a new one current.
    case SDL_RENDER_DEVICE_RESET: {
      if (SDL_GLContext now = SDL_GL_GetCurrentContext()) context_ = now;
      std::string error;
      if (!renderer_->contextLost(&error))
        logLine("window: the renderer cannot be rebuilt in the new GL context: " + error);
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          Size px = pixelSize();
          g_windowPixels = px;
          if (View* v = Director::instance().view()) v->setFrameSize(px);
          if (Application* app = Application::instance())
            app->applicationScreenSizeChanged(static_cast<int>(px.width),
                                              static_cast<int>(px.height));
          break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          setBackground(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          setBackground(false);
          break;
        default:
          break;
      }
      break;
    // Touches arrive twice (as fingers and as the mouse SDL makes of them); the fingers count.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        InputRouter::touchDown(toPixels(static_cast<float>(e.button.x), e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
        InputRouter::touchMove(toPixels(static_cast<float>(e.motion.x), e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        InputRouter::touchUp(toPixels(static_cast<float>(e.button.x), e.button.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Size px = pixelSize();
      Vec2 p(e.tfinger.x * px.width, e.tfinger.y * px.height);
      // Each finger is a touch of its own id: the lowest one free when it goes down.
      auto slot = std::find(fingers_.begin(), fingers_.end(), e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN && slot == fingers_.end()) {
        slot = std::find(fingers_.begin(), fingers_.end(), -1);
        if (slot == fingers_.end()) slot = fingers_.insert(fingers_.end(), -1);
        *slot = e.tfinger.fingerId;
        InputRouter::touchDown(static_cast<int>(slot - fingers_.begin()), p);
      } else if (slot != fingers_.end()) {
        const int id = static_cast<int>(slot - fingers_.begin());
        if (e.type == SDL_FINGERMOTION) {
          InputRouter::touchMove(id, p);
        } else if (e.type == SDL_FINGERUP) {
          InputRouter::touchUp(id, p);
          *slot = -1;
        }
      }
      break;
    }
    case SDL_KEYUP:
      if (isBackKey(e.key.keysym.sym)) InputRouter::keyReleased(KeyCode::Back);
      break;
    default:
      break;
  }
}

void SdlWindow::draw() {
  SDL_GL_MakeCurrent(window_, context_);
  Director& d = Director::instance();
  Size px = pixelSize();
  renderer_->beginFrame(px, d.winSize());
  d.drawScene(*renderer_);
  renderer_->endFrame();
}

bool SdlWindow::screenshot(const std::string& path, std::string* error) {
  draw();
  Size px = pixelSize();
  int w = static_cast<int>(px.width), h = static_cast<int>(px.height);
  return writePng(path, w, h, renderer_->readPixels(w, h), error);
}

void SdlWindow::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

bool SdlWindow::turn(int steps) {
  pollEvents();
  Director& d = Director::instance();
  if (d.hasEnded()) return false;
  if (!d.isAnimating() || steps <= 0) return true;
  for (int i = 0; i < steps && !d.hasEnded(); ++i) d.tick(d.animationInterval());
  draw();
  renderer_->presentNow();
  return !d.hasEnded();
}

void SdlWindow::run(const std::function<bool()>& beforeFrame) {
  Director& d = Director::instance();
  const Uint64 freq = SDL_GetPerformanceFrequency();
  // When the frame being made is due on screen: one interval after the one before, whatever
  // each frame took, so that game time (a whole interval a frame) keeps to the clock.
  Uint64 next = SDL_GetPerformanceCounter();
  int undrawn = 0;  // frames in a row run without being drawn, to catch up
  for (;;) {
    SDL_Event e;
    pollEvents();
    if (d.hasEnded() || !beforeFrame() || d.hasEnded()) return;
    if (!d.isAnimating()) {
      // The frame loop is stopped (in the background): only the window's events matter.
      renderer_->presentNow();
      if (SDL_WaitEventTimeout(&e, 100)) handle(e);
      next = SDL_GetPerformanceCounter();
      continue;
    }
    const auto interval = static_cast<Uint64>(d.animationInterval() * static_cast<double>(freq));
    const bool first = d.frame() == 0;
    const Uint64 started = SDL_GetPerformanceCounter();
    d.tick(d.animationInterval());
    next += interval;
    // More than a whole frame behind (a heavy frame): the game catches up with a frame that is
    // not drawn, two in a row at most, so that the child still sees something move.
    if (!first && started > next && undrawn < kMaxUndrawnFrames) {
      ++undrawn;
      continue;
    }
    undrawn = 0;
    const Uint64 ticked = SDL_GetPerformanceCounter();
    if (times_) times_->swapsMs = 0;
    draw();
    if (times_) {
      // Timed, GL fills the frame before the loop goes on: its whole cost is measured, not the
      // part that would overlap the wait for its turn on screen.
      const Uint64 drawn = SDL_GetPerformanceCounter();
      renderer_->finish();
      const Scene* scene = d.runningScene();
      times_->drawn = FrameTimes::Row{d.frame(),
                                      scene ? scene->name() : std::string(),
                                      times_->ms(ticked - started),
                                      times_->ms(drawn - ticked) - times_->swapsMs,
                                      times_->ms(SDL_GetPerformanceCounter() - drawn),
                                      renderer_->fill()};
    }
    if (first) {
      startupStamp("drawn");
      renderer_->presentNow();
      startupStamp("first-frame");
      startupSpanSummary();
      next = SDL_GetPerformanceCounter();
      continue;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now < next) {
      // Ahead: the frame is shown when it is due (GL fills it meanwhile), so frames reach the
      // screen an interval apart however long each took to make. With vsync the swap then waits
      // for the display's next refresh.
      std::this_thread::sleep_for(std::chrono::nanoseconds((next - now) * 1'000'000'000 / freq));
      renderer_->presentNow();
    } else if (now - next > 4 * interval) {
      next = now;  // far behind (a debugger, a slow machine): do not race to catch up
    }
    // Behind: the frame is shown just before the next one draws, so that the next frame's update
    // and walk run while GL still fills this one.
  }
}

}  // namespace pw
