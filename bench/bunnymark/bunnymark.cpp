// Bouncing alpha-blended sprites in a 1024 x 768 SDL window, vsync off:
//   --impl engine  each bunny is a sprite node in a scene, drawn by our batching renderer and
//                  shown the way the game's window shows a frame when it is behind time;
//   --impl raw     the same quads written into one vertex buffer and drawn with one call, with a
//                  switch for each factor on its own (--upload, --shader, --bgra, --linear,
//                  --blend, --order, --chunk, --arrays, --premul, --snap, --ahead);
//   --impl limit   the raw loop with the fastest combination of them found on this machine.
// --gl es (the default) or --gl desktop: the window's context is GL ES 2 or desktop GL 2.1 (the
// engine picks its shader dialect from the context it finds).
// Prints the mean frame time over 300 frames after 60 and the main thread's CPU time in them.
// Needs a display (run.sh uses xvfb-run).

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "bunny_common.h"
#include "engine/assets/assets.h"
#include "engine/core/director.h"
#include "engine/render/gl_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

using namespace bunnymark;

namespace {

GLuint compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  return s;
}

struct RawVertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
};

// How the raw loop hands its vertices to GL each frame (the factor the limit loop settles).
enum class Upload {
  Respecify,  // glBufferData of the whole array every frame (a new buffer store each time)
  Sub,        // one store sized once, refilled with glBufferSubData
  Client,     // client-side arrays, no buffer object
};

struct RawOptions {
  Upload upload = Upload::Respecify;
  bool linear = false;  // sample linearly instead of nearest
  bool blend = true;
  bool bgra = false;  // the texture in BGRA order (GL_EXT_texture_format_BGRA8888)
  // The fragment shader: 0 texture times the vertex colour, 1 the texture alone, 2 the texture
  // times a uniform colour.
  int shader = 0;
  bool desktop = false;
  // How each quad's two triangles walk its corners (bottom-left 0, bottom-right 1, top-left 2,
  // top-right 3).
  int order = 0;
  int chunk = 16384;    // quads per glDrawElements call
  bool arrays = false;  // six vertices per quad with glDrawArrays, no index buffer
  bool premul = false;  // premultiplied pixels blended with (1, 1 - source alpha)
  bool snap = false;    // each sprite moved to the nearest whole pixel, as the engine draws it
  // The frame handed to GL (glFlush) and swapped only after the next frame's vertices are
  // written: llvmpipe fills a flushed frame on its own threads meanwhile.
  bool ahead = false;
};

FrameTime runRaw(SDL_Window* win, int n, const RawOptions& o) {
  // The vertex colour is passed on only to the fragment shader that reads it: every varying
  // costs llvmpipe interpolation set-up for each triangle.
  const char* vs =
      o.shader == 0
          ? "attribute vec2 p; attribute vec2 t; attribute vec4 c;"
            "varying vec2 vt; varying vec4 vc;"
            "void main(){ vt=t; vc=c; gl_Position=vec4(p.x/512.0-1.0, p.y/384.0-1.0, 0.0, 1.0); }"
          : "attribute vec2 p; attribute vec2 t; varying vec2 vt;"
            "void main(){ vt=t; gl_Position=vec4(p.x/512.0-1.0, p.y/384.0-1.0, 0.0, 1.0); }";
  const char* fragment[] = {
      "precision mediump float; varying vec2 vt; varying vec4 vc; uniform sampler2D s;"
      "void main(){ gl_FragColor=texture2D(s, vt)*vc; }",
      "precision mediump float; varying vec2 vt; uniform sampler2D s;"
      "void main(){ gl_FragColor=texture2D(s, vt); }",
      "precision mediump float; varying vec2 vt; uniform vec4 uc; uniform sampler2D s;"
      "void main(){ gl_FragColor=texture2D(s, vt)*uc; }"};
  std::string fsText = fragment[o.shader];
  if (o.desktop) fsText = "#version 130\n" + fsText;
  const char* fs = fsText.c_str();
  GLuint prog = glCreateProgram();
  glAttachShader(prog, compile(GL_VERTEX_SHADER, vs));
  glAttachShader(prog, compile(GL_FRAGMENT_SHADER, fs));
  glBindAttribLocation(prog, 0, "p");
  glBindAttribLocation(prog, 1, "t");
  glBindAttribLocation(prog, 2, "c");
  glLinkProgram(prog);
  glUseProgram(prog);
  glUniform4f(glGetUniformLocation(prog, "uc"), 1, 1, 1, 1);

  GLuint tex;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  auto px = bunnyPixels();
  if (o.premul)
    for (size_t i = 0; i < px.size(); i += 4)
      for (int c = 0; c < 3; ++c) px[i + c] = static_cast<uint8_t>(px[i + c] * px[i + 3] / 255);
  if (o.bgra) {
    for (size_t i = 0; i < px.size(); i += 4) std::swap(px[i], px[i + 2]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, kSize, kSize, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                 px.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  }
  const GLint filter = o.linear ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  // Draws of --chunk quads (by default 16,384, as far as 16-bit indices reach).
  const int kChunk = o.chunk;
  std::vector<uint16_t> idx(kChunk * 6);
  for (int q = 0; q < kChunk; ++q) {
    uint16_t b = static_cast<uint16_t>(q * 4);
    uint16_t* i = &idx[q * 6];
    static const uint16_t kOrders[][6] = {
        {0, 1, 2, 2, 1, 3}, {0, 1, 2, 1, 3, 2}, {0, 1, 3, 0, 3, 2}, {2, 0, 1, 2, 1, 3}};
    for (int k = 0; k < 6; ++k) i[k] = static_cast<uint16_t>(b + kOrders[o.order][k]);
  }
  GLuint vbo, ibo;
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * 2, idx.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  if (o.blend) glEnable(GL_BLEND);
  glBlendFunc(o.premul ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, kWidth, kHeight);

  auto bunnies = makeBunnies(n);
  std::vector<RawVertex> verts(static_cast<size_t>(n) * (o.arrays ? 6 : 4));
  const size_t bytes = verts.size() * sizeof(RawVertex);
  glBindBuffer(GL_ARRAY_BUFFER, o.upload == Upload::Client ? 0 : vbo);
  if (o.upload == Upload::Sub) glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  bool unshown = false;
  return measure([&] {
    move(bunnies);
    for (int i = 0; i < n; ++i) {
      Bunny b = bunnies[i];
      if (o.snap) b.x = std::round(b.x), b.y = std::round(b.y);
      RawVertex* v = &verts[i * (o.arrays ? 6 : 4)];
      v[0] = {b.x, b.y, 0, 1, 255, 255, 255, 255};
      v[1] = {b.x + kSize, b.y, 1, 1, 255, 255, 255, 255};
      v[2] = {b.x, b.y + kSize, 0, 0, 255, 255, 255, 255};
      v[3] = {b.x + kSize, b.y + kSize, 1, 0, 255, 255, 255, 255};
      if (o.arrays) {
        v[5] = v[3];
        v[3] = v[2];
        v[4] = v[1];
      }
    }
    if (unshown) SDL_GL_SwapWindow(win);
    glClear(GL_COLOR_BUFFER_BIT);
    const char* origin = nullptr;
    if (o.upload == Upload::Respecify)
      glBufferData(GL_ARRAY_BUFFER, bytes, verts.data(), GL_STREAM_DRAW);
    else if (o.upload == Upload::Sub)
      glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, verts.data());
    else
      origin = reinterpret_cast<const char*>(verts.data());
    auto pointAt = [](const char* base) {
      glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(RawVertex), base);
      glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(RawVertex), base + 8);
      glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(RawVertex), base + 16);
    };
    if (o.arrays) {
      pointAt(origin);
      glDrawArrays(GL_TRIANGLES, 0, n * 6);
    }
    for (int first = 0; !o.arrays && first < n; first += kChunk) {
      const int count = std::min(kChunk, n - first);
      pointAt(origin + static_cast<size_t>(first) * 4 * sizeof(RawVertex));
      glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr);
    }
    if (o.ahead) {
      glFlush();
      unshown = true;
    } else {
      SDL_GL_SwapWindow(win);
    }
  });
}

FrameTime runLimit(SDL_Window* win, int n, bool desktop) {
  // What measured fastest here: one buffer store refilled in place, the texture alone (the
  // bunnies are opaque white; the vertex shader passes on no colour either: two threads, 20,000
  // sprites, 65.7 to 59.7 ms), nearest sampling, clamped, draws of 170 quads (1,020 indices:
  // llvmpipe fills the quads of such a draw as rectangles; a longer draw is cut into runs of
  // 1,023 indices, in which it finds none), sprites on whole pixels (rectangles whose edges
  // fall between pixels cost more; 50,000 sprites on two threads: 216 to 194 ms),
  // premultiplied pixels (blending with a factor of one saves a multiply a pixel: 5,000 sprites
  // 5.50 to 5.32 ms, 20,000 19.3 to 18.6, nine interleaved runs) and each frame swapped after the
  // next one's vertices are written (--ahead: 1,000 sprites 2.17 to 2.10 ms, 5,000 5.69 to 5.50,
  // 20,000 19.8 to 19.1, five to nine interleaved runs).
  RawOptions best;
  best.upload = Upload::Sub;
  best.shader = 1;
  best.chunk = 170;
  best.snap = true;
  best.premul = true;
  best.ahead = true;
  best.desktop = desktop;
  return runRaw(win, n, best);
}

FrameTime runEngine(SDL_Window* win, int n) {
  // The bunny picture goes into a scratch asset folder, found by name like any game picture.
  const auto dir = std::filesystem::temp_directory_path() / "pebblewick-bunnymark";
  std::filesystem::create_directories(dir);
  std::string err;
  if (!pw::writePng((dir / "bunny.png").string(), kSize, kSize, bunnyPixels(), &err)) {
    std::fprintf(stderr, "bunnymark: %s\n", err.c_str());
    return {-1, -1};
  }
  pw::Assets::setRoot(dir.string());

  pw::Director& d = pw::Director::instance();
  auto view = std::make_unique<pw::View>("bunnymark", pw::Size(kWidth, kHeight));
  view->setDesignResolution({kWidth, kHeight});
  d.setView(std::move(view));
  pw::Scene* scene = pw::Scene::create();
  d.runWithScene(scene);
  auto bunnies = makeBunnies(n);
  std::vector<pw::Sprite*> sprites;
  for (int i = 0; i < n; ++i) {
    pw::Sprite* s = pw::Sprite::create("bunny.png");
    s->setAnchorPoint({0, 0});
    scene->addChild(s);
    sprites.push_back(s);
  }
  d.tick(0);

  pw::GlRenderer renderer;
  if (!renderer.init(&err)) {
    std::fprintf(stderr, "bunnymark: %s\n", err.c_str());
    return {-1, -1};
  }
  // As in the game's window running behind time: a frame is shown just before the next one
  // draws, so the next frame's update and walk overlap GL's filling of this one.
  renderer.setPresent([win] { SDL_GL_SwapWindow(win); });
  return measure([&] {
    move(bunnies);
    for (int i = 0; i < n; ++i) sprites[i]->setPosition(bunnies[i].x, bunnies[i].y);
    d.tick(1.0 / 60);
    renderer.beginFrame({kWidth, kHeight}, {kWidth, kHeight});
    d.drawScene(renderer);
    renderer.endFrame();
  });
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argN(argc, argv, 5000);
  const std::string impl = argImpl(argc, argv, "engine");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bunnymark: no display (%s); run it through bench/bunnymark/run.sh\n",
                 SDL_GetError());
    return 3;
  }
  const std::string gl = argString(argc, argv, "--gl", "es");
  if (gl != "es" && gl != "desktop") {
    std::fprintf(stderr, "bunnymark: --gl takes es or desktop, not %s\n", gl.c_str());
    return 2;
  }
  const bool desktop = gl == "desktop";
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      desktop ? SDL_GL_CONTEXT_PROFILE_COMPATIBILITY : SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desktop ? 1 : 0);
  // SDL's own default is 16 bits of depth; every program asks for the same framebuffer.
  const Framebuffer fb = argFramebuffer(argc, argv);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, fb.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, fb.stencil);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, fb.alpha);
  SDL_Window* win = SDL_CreateWindow("bunnymark", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
  SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
  if (!ctx) {
    std::fprintf(stderr, "bunnymark: cannot make a %s context: %s\n",
                 desktop ? "desktop GL 2.1" : "GL ES 2", SDL_GetError());
    return 3;
  }
  SDL_GL_SetSwapInterval(0);
  RawOptions raw;
  const std::string upload = argString(argc, argv, "--upload", "respecify");
  raw.upload = upload == "sub"      ? Upload::Sub
               : upload == "client" ? Upload::Client
                                    : Upload::Respecify;
  raw.linear = argInt(argc, argv, "--linear", 0) != 0;
  raw.blend = argInt(argc, argv, "--blend", 1) != 0;
  raw.bgra = argInt(argc, argv, "--bgra", 0) != 0;
  raw.shader = argInt(argc, argv, "--shader", 0);
  raw.desktop = desktop;
  raw.order = argInt(argc, argv, "--order", 0);
  raw.chunk = argInt(argc, argv, "--chunk", 16384);
  raw.arrays = argInt(argc, argv, "--arrays", 0) != 0;
  raw.premul = argInt(argc, argv, "--premul", 0) != 0;
  raw.snap = argInt(argc, argv, "--snap", 0) != 0;
  raw.ahead = argInt(argc, argv, "--ahead", 0) != 0;
  FrameTime t;
  if (impl == "raw")
    t = runRaw(win, n, raw);
  else if (impl == "limit")
    t = runLimit(win, n, desktop);
  else
    t = runEngine(win, n);
  if (t.ms < 0) return 1;
  report(impl, n, t);
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}
