#include "engine/render/gl_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>

#include "engine/assets/assets.h"
#include "engine/assets/image_cache.h"
#include "engine/assets/png_decode.h"
#include "engine/core/log.h"
#include "engine/core/startup_clock.h"
#include "engine/render/quad_batcher.h"

namespace pw {

namespace {

// A batch is drawn in chunks of at most this many quads, each with its attribute pointers moved
// to the chunk's first vertex. 16-bit indices (plain ES 2) would allow 16,384, but Mesa's
// software rasterizer cuts a longer indexed draw into runs of 1,023 indices and spots
// screen-aligned quads (filled as rectangles, about 1.5 times faster than as triangles) only in a
// run that holds whole quads: 170 quads are 1,020 indices, one run. On a GPU the extra calls of a
// long batch cost next to nothing.
constexpr size_t kMaxQuadsPerDraw = 170;

// A quad that fills at least 1/kLargeQuadShare of the target is worth cutting into an opaque
// middle and blended strips (two batches where there was one).
constexpr double kLargeQuadShare = 16;

// Opaque rectangles a frame cuts out of what is under them, at most, and the pieces a quad may be
// cut into (each cover makes up to four of one).
constexpr size_t kMaxCovers = 8, kMaxPieces = 16;

// A large picture with clear parts is cut into this many cells across and down; quads drawn
// texel for pixel leave out its clear cells.
constexpr int kCells = 8;

// What a frame uploads of the pictures made ready ahead (ImageCache::prepare), at most: a
// full-screen picture and some small ones, a few milliseconds on a software rasteriser.
constexpr size_t kUploadAheadBytes = 4u << 20;

// Every shader's first lines, by the kind of context: GL ES 2 (high precision where the GPU has
// it) or desktop GL 2.1, whose GLSL 1.20 has no precision statements.
const char* kEsVertexHeader = "";
const char* kEsFragmentHeader =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump "
    "float;\n#endif\n";
const char* kDesktopHeader = "#version 120\n";

const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_proj;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
  gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() { gl_FragColor = texture2D(u_tex, v_uv) * v_color; }
)";

// Quads in opaque white (most sprites) show the texture alone: one varying less to interpolate
// and one multiply less per pixel, which is what a software rasteriser spends its time on.
const char* kPlainVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
uniform vec4 u_proj;
varying vec2 v_uv;
void main() {
  v_uv = a_uv;
  gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
}
)";

const char* kPlainFragmentShader = R"(
uniform sampler2D u_tex;
varying vec2 v_uv;
void main() { gl_FragColor = texture2D(u_tex, v_uv); }
)";

// Pictures of one colour (a popup's dimmer) are drawn without their texture: the fragment is the
// texel's colour (premultiplied, as the texture holds it) times the vertex colour, as the
// sampled texel would be, with no texture read per pixel.
const char* kSolidFragmentShader = R"(
uniform vec4 u_texel;
varying vec4 v_color;
void main() { gl_FragColor = u_texel * v_color; }
)";
const char* kSolidPlainVertexShader = R"(
attribute vec2 a_pos;
uniform vec4 u_proj;
void main() { gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0); }
)";
const char* kSolidPlainFragmentShader = R"(
uniform vec4 u_texel;
void main() { gl_FragColor = u_texel; }
)";

// Textures of dropped pictures wait here until the renderer next runs with its context current.
struct DeadTextures {
  std::vector<GLuint> ids;
};

// What Image::gpu holds. A picture that could not be decoded keeps a slot with id 0, so the
// failure is reported once and not retried every frame.
struct GlTexture {
  std::weak_ptr<DeadTextures> owner;
  GLuint id = 0;
  int width = 0, height = 0;
  uint32_t version = 0;
  bool opaque = false;  // no texel lets anything through
  bool solid = false;   // every texel is the same (premultiplied) colour, `texel`
  Color4B texel;
  // A rectangle of opaque texels inside a picture that is not opaque all over, one texel in from
  // its edges (so that linear filtering inside reads opaque texels only): [ox0, ox1) x [oy0,
  // oy1). Empty when the picture has no large one.
  int ox0 = 0, oy0 = 0, ox1 = 0, oy1 = 0;
  // Likewise a large rectangle of clear texels in the middle (a frame's hole), one texel in from
  // its edges, so that nothing sampled inside it shows: [cx0, cx1) x [cy0, cy1).
  int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
  // A large picture cut into kCells x kCells cells: which of them are clear, a texel round them
  // included (empty when none is, or the picture is small).
  std::vector<bool> clearCells;
  // The texels that show anything (alpha above 0), widened by one texel for linear filtering:
  // [x0, x1) x [y0, y1). Empty when the whole picture is clear.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ~GlTexture() {
    if (auto dead = owner.lock(); dead && id) dead->ids.push_back(id);
  }
};

// True when the shader compiled (the program linked); otherwise *error gets GL's log.
bool built(GLuint obj, bool program, std::string* error) {
  GLint ok = 0;
  program ? glGetProgramiv(obj, GL_LINK_STATUS, &ok) : glGetShaderiv(obj, GL_COMPILE_STATUS, &ok);
  if (ok) return true;
  char log[1024] = {};
  program ? glGetProgramInfoLog(obj, sizeof log, nullptr, log)
          : glGetShaderInfoLog(obj, sizeof log, nullptr, log);
  if (error)
    *error = std::string("sprite shader does not ") + (program ? "link: " : "compile: ") + log;
  return false;
}

GLuint compile(GLenum type, const char* src, std::string* error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  if (built(s, false, error)) return s;
  glDeleteShader(s);
  return 0;
}

// std::round (halves away from zero) without the library call it is on a plain x86-64 build and
// without branches: sprites sit anywhere, so a branch on the fraction guesses wrong half the time.
inline float roundHalfAway(float f) {
  if (!(std::fabs(f) < 8388608.0f)) return f;  // 2^23 and beyond are whole already (or NaN)
  const float t = static_cast<float>(static_cast<int32_t>(f));  // towards zero
  const float rest = f - t;                                     // exact
  const float up = rest >= 0.5f ? 1.0f : 0.0f, down = rest <= -0.5f ? 1.0f : 0.0f;
  return t + up - down;
}

// Quads that show their picture texel for pixel (unscaled, unrotated, from a whole texel, on a
// target of the design's size) are moved onto the pixel grid: a sprite that would straddle
// pixels is drawn crisp at the nearest whole pixel instead of smeared over two. Such quads then
// look the same sampled nearest as linear, and nearest costs llvmpipe far less per pixel.
// Scaled, rotated or stretched quads are left alone and always sampled linear. sx and sy are
// target pixels per design point. True when every quad was snapped.
bool snapToPixels(Vertex* v, size_t quads, float sx, float sy, int texW, int texH) {
  constexpr float kEps = 1e-3f;
  auto zero = [](float f) { return std::fabs(f) < kEps; };
  auto whole = [&](float f) { return zero(f - roundHalfAway(f)); };
  const float tw = static_cast<float>(texW), th = static_cast<float>(texH);
  bool all = true;
  for (size_t q = 0; q < quads; ++q, v += 4) {
    // The texture coordinates' shape first: exact comparisons that turn most stretched or
    // cut-out quads away before any arithmetic.
    if (!(v[1].v == v[0].v && v[2].u == v[0].u && v[3].u == v[1].u && v[3].v == v[2].v)) {
      all = false;
      continue;
    }
    const float ex = (v[1].x - v[0].x) * sx, ey = (v[1].y - v[0].y) * sy;
    const float fx = (v[2].x - v[0].x) * sx, fy = (v[2].y - v[0].y) * sy;
    const float gx = (v[3].x - v[0].x) * sx, gy = (v[3].y - v[0].y) * sy;
    const float du = (v[1].u - v[0].u) * tw, dv = (v[2].v - v[0].v) * th;
    const bool exact = zero(ey) && zero(fx) && !zero(ex) && !zero(fy) && zero(gx - ex) &&
                       zero(gy - fy) && zero(std::fabs(ex) - std::fabs(du)) &&
                       zero(std::fabs(fy) - std::fabs(dv)) && whole(v[0].u * tw) &&
                       whole(v[0].v * th);
    if (!exact) {
      all = false;
      continue;
    }
    // On a target of the design's size (sx and sy 1, the usual case) the divisions, the slowest
    // step here, change nothing and are skipped.
    const float px = v[0].x * sx, py = v[0].y * sy;
    float dx = roundHalfAway(px) - px, dy = roundHalfAway(py) - py;
    if (sx != 1) dx /= sx;
    if (sy != 1) dy /= sy;
    v[0].x += dx, v[1].x += dx, v[2].x += dx, v[3].x += dx;
    v[0].y += dy, v[1].y += dy, v[2].y += dy, v[3].y += dy;
  }
  return all;
}

// One linked sprite program and where its uniforms are.
struct SpriteProgram {
  GLuint id = 0;
  GLint uProj = -1, uTex = -1, uTexel = -1;
  bool failed = false;  // it did not link (reported once); its quads are not drawn
};

// Builds one sprite program; 0 in id (with *error) on failure.
SpriteProgram link(const char* vertexSource, const char* fragmentSource, bool desktop,
                   std::string* error) {
  StartupSpan span("shader-link");
  SpriteProgram out;
  const std::string vertex =
      (desktop ? kDesktopHeader : kEsVertexHeader) + std::string(vertexSource);
  const std::string fragment =
      (desktop ? kDesktopHeader : kEsFragmentHeader) + std::string(fragmentSource);
  GLuint vs = compile(GL_VERTEX_SHADER, vertex.c_str(), error);
  if (!vs) return out;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment.c_str(), error);
  if (!fs) {
    glDeleteShader(vs);
    return out;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glBindAttribLocation(p, 0, "a_pos");
  glBindAttribLocation(p, 1, "a_uv");
  glBindAttribLocation(p, 2, "a_color");
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  if (!built(p, true, error)) {
    glDeleteProgram(p);
    return out;
  }
  out.id = p;
  out.uProj = glGetUniformLocation(p, "u_proj");
  out.uTex = glGetUniformLocation(p, "u_tex");
  out.uTexel = glGetUniformLocation(p, "u_texel");
  return out;
}

// Finds a large rectangle of a picture whose texels all have alpha `alpha` (255: opaque, 0:
// clear): the run through the middle of its middle row, grown up and down while whole rows of it
// stay so, then moved in by a texel. Pictures whose rectangle would be under a quarter of them get
// none (all four left 0).
void measureMiddleRect(const uint8_t* rgba, int w, int h, uint8_t alpha, int& rx0, int& ry0,
                       int& rx1, int& ry1) {
  rx0 = ry0 = rx1 = ry1 = 0;
  if (w < 8 || h < 8) return;
  auto opaqueAt = [&](int x, int y) {
    return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] == alpha;
  };
  const int my = h / 2, mx = w / 2;
  if (!opaqueAt(mx, my)) return;
  int x0 = mx, x1 = mx + 1;
  while (x0 > 0 && opaqueAt(x0 - 1, my)) --x0;
  while (x1 < w && opaqueAt(x1, my)) ++x1;
  auto rowOpaque = [&](int y) {
    for (int x = x0; x < x1; ++x)
      if (!opaqueAt(x, y)) return false;
    return true;
  };
  int y0 = my, y1 = my + 1;
  while (y0 > 0 && rowOpaque(y0 - 1)) --y0;
  while (y1 < h && rowOpaque(y1)) ++y1;
  ++x0, ++y0, --x1, --y1;
  if (x1 <= x0 || y1 <= y0 || static_cast<long>(x1 - x0) * (y1 - y0) * 4 < static_cast<long>(w) * h)
    return;
  rx0 = x0, ry0 = y0, rx1 = x1, ry1 = y1;
}

// The texel where column (or row) i of kCells cells across n texels starts.
int cellEdge(int i, int n) {
  return static_cast<int>(static_cast<long>(i) * n / kCells);
}

// Marks the cells of a large picture in which every texel, and every texel next to one, is clear.
void measureClearCells(GlTexture& t, const uint8_t* rgba, int w, int h) {
  t.clearCells.clear();
  if (w < 8 * kCells || h < 8 * kCells) return;
  std::vector<bool> cells(kCells * kCells, true);
  bool any = false;
  for (int cy = 0; cy < kCells; ++cy)
    for (int cx = 0; cx < kCells; ++cx) {
      const int x0 = std::max(0, cellEdge(cx, w) - 1), x1 = std::min(w, cellEdge(cx + 1, w) + 1);
      const int y0 = std::max(0, cellEdge(cy, h) - 1), y1 = std::min(h, cellEdge(cy + 1, h) + 1);
      bool clear = true;
      for (int y = y0; y < y1 && clear; ++y)
        for (int x = x0; x < x1 && clear; ++x)
          clear = rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] == 0;
      cells[cy * kCells + cx] = clear;
      any = any || clear;
    }
  if (any) t.clearCells = std::move(cells);
}

// Finds what of a picture can be seen: whether every texel is opaque, and the box of texels that
// are not fully clear (one texel wider on each side, so that linear filtering next to the box
// still only reads clear texels outside it).
// Also whether every texel is the same colour.
void measureCoverage(GlTexture& t, const uint8_t* rgba, int w, int h) {
  bool opaque = true, solid = w > 0 && h > 0;
  int x0 = w, y0 = h, x1 = 0, y1 = 0;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = rgba + static_cast<size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x) {
      uint8_t a = row[x * 4 + 3];
      solid = solid && std::equal(row + x * 4, row + x * 4 + 4, rgba);
      if (a != 255) opaque = false;
      if (a == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x + 1);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y + 1);
    }
  }
  t.opaque = opaque;
  t.solid = solid;
  t.ox0 = t.oy0 = t.ox1 = t.oy1 = 0;
  if (!opaque) measureMiddleRect(rgba, w, h, 255, t.ox0, t.oy0, t.ox1, t.oy1);
  measureMiddleRect(rgba, w, h, 0, t.cx0, t.cy0, t.cx1, t.cy1);
  measureClearCells(t, rgba, w, h);
  if (solid) t.texel = {rgba[0], rgba[1], rgba[2], rgba[3]};
  if (x1 <= x0) {
    t.x0 = t.y0 = t.x1 = t.y1 = 0;
    return;
  }
  t.x0 = std::max(0, x0 - 1);
  t.y0 = std::max(0, y0 - 1);
  t.x1 = std::min(w, x1 + 1);
  t.y1 = std::min(h, y1 + 1);
}

// Cuts an upright quad drawn texel for pixel into the runs of its picture's cells that are not
// clear, row by row of cells; the clear ones are left out. Pieces go to `out` (four vertices
// each), their edges on the quad's own edges or on texel edges, which such a quad puts on pixel
// edges. False when the quad is not cut.
bool cutAtClearCells(const Vertex* v, const GlTexture& t, std::vector<Vertex>& out) {
  if (t.clearCells.empty()) return false;
  const bool upright = v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[2].x &&
                       v[1].x == v[3].x && v[1].v == v[0].v && v[2].u == v[0].u &&
                       v[3].u == v[1].u && v[3].v == v[2].v;
  const float ua = v[0].u, ub = v[1].u, va = v[0].v, vb = v[2].v;
  if (!upright || ua == ub || va == vb) return false;
  auto along = [](float s, float a, float b) { return s == 0 ? a : s == 1 ? b : a + s * (b - a); };
  // Where texel column x (row y) lies along the quad's bottom (left) edge, 0 to 1.
  auto sAt = [&](int x) {
    return std::clamp((static_cast<float>(x) / t.width - ua) / (ub - ua), 0.0f, 1.0f);
  };
  auto tAt = [&](int y) {
    return std::clamp((static_cast<float>(y) / t.height - va) / (vb - va), 0.0f, 1.0f);
  };
  out.clear();
  for (int cy = 0; cy < kCells; ++cy) {
    float t0 = tAt(cellEdge(cy, t.height)), t1 = tAt(cellEdge(cy + 1, t.height));
    if (t0 > t1) std::swap(t0, t1);
    if (t1 <= t0) continue;
    for (int cx = 0; cx < kCells;) {
      if (t.clearCells[cy * kCells + cx]) {
        ++cx;
        continue;
      }
      const int first = cx;
      while (cx < kCells && !t.clearCells[cy * kCells + cx]) ++cx;
      float s0 = sAt(cellEdge(first, t.width)), s1 = sAt(cellEdge(cx, t.width));
      if (s0 > s1) std::swap(s0, s1);
      if (s1 <= s0) continue;
      const float ss[4] = {s0, s1, s0, s1}, ts[4] = {t0, t0, t1, t1};
      for (int i = 0; i < 4; ++i)
        out.push_back(Vertex{along(ss[i], v[0].x, v[1].x), along(ts[i], v[0].y, v[2].y),
                             along(ss[i], ua, ub), along(ts[i], va, vb), v[i].color});
    }
  }
  return true;
}

// The area of a quad (a parallelogram, in design units) that lies inside [0, w] x [0, h]: its area
// times the share of its bounding box inside, exact for the upright quads most sprites are.
double quadFillInside(const Vertex* v, float w, float h) {
  const float ex = v[1].x - v[0].x, ey = v[1].y - v[0].y, fx = v[2].x - v[0].x,
              fy = v[2].y - v[0].y;
  const double area = std::fabs(static_cast<double>(ex) * fy - static_cast<double>(ey) * fx);
  if (area == 0) return 0;
  float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
    y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
  }
  const double box = static_cast<double>(x1 - x0) * (y1 - y0);
  const double in = static_cast<double>(std::max(0.0f, std::min(x1, w) - std::max(x0, 0.0f))) *
                    std::max(0.0f, std::min(y1, h) - std::max(y0, 0.0f));
  return box > 0 ? area * in / box : 0;
}

// True when the quads reach no pixel of the target: all of them lie outside the design space, or
// they have no area (a card turned edge-on, a bar at 0 percent).
bool coversNothing(const Vertex* v, size_t quads, Size design) {
  float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
  for (size_t i = 1; i < quads * 4; ++i) {
    x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
    y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
  }
  return x1 <= x0 || y1 <= y0 || x1 <= 0 || y1 <= 0 || x0 >= design.width || y0 >= design.height;
}

// Whether an upright quad, opaque in every vertex, spans [0, w] x [0, h] whole.
bool coversTarget(const Vertex* v, Size design) {
  for (int i = 0; i < 4; ++i)
    if (v[i].color.a != 255) return false;
  const bool upright = v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[2].x && v[1].x == v[3].x;
  if (!upright) return false;
  const float x0 = std::min(v[0].x, v[1].x), x1 = std::max(v[0].x, v[1].x);
  const float y0 = std::min(v[0].y, v[2].y), y1 = std::max(v[0].y, v[2].y);
  return x0 <= 0 && y0 <= 0 && x1 >= design.width && y1 >= design.height;
}

// Cuts an upright quad (its picture's texels along its edges) at a rectangle of its picture's
// texels, [rx0, rx1) x [ry0, ry1), into the part that shows the rectangle and up to four strips
// around it: `strips` gets the strips (four vertices each), `inside` the rectangle. The strips
// and the rectangle cover exactly the pixels of the quad, each once: they share the quad's own
// corner values and each other's edge values. Answers the number of strips, or -1 when the quad
// is not cut. An opaque rectangle (drawn unblended) cuts only quads that are not faded.
int cutAtRect(const Vertex* v, const GlTexture& t, int rx0, int ry0, int rx1, int ry1, bool opaque,
              Vertex strips[16], Vertex inside[4]) {
  if (rx1 <= rx0) return -1;
  for (int i = 0; i < 4 && opaque; ++i)
    if (v[i].color.a != 255) return -1;
  const bool upright = v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[2].x &&
                       v[1].x == v[3].x && v[1].v == v[0].v && v[2].u == v[0].u &&
                       v[3].u == v[1].u && v[3].v == v[2].v;
  const float ua = v[0].u, ub = v[1].u, va = v[0].v, vb = v[2].v;
  if (!upright || ua == ub || va == vb) return -1;
  float s0 = (static_cast<float>(rx0) / t.width - ua) / (ub - ua);
  float s1 = (static_cast<float>(rx1) / t.width - ua) / (ub - ua);
  float t0 = (static_cast<float>(ry0) / t.height - va) / (vb - va);
  float t1 = (static_cast<float>(ry1) / t.height - va) / (vb - va);
  if (s0 > s1) std::swap(s0, s1);
  if (t0 > t1) std::swap(t0, t1);
  s0 = std::max(s0, 0.0f), s1 = std::min(s1, 1.0f);
  t0 = std::max(t0, 0.0f), t1 = std::min(t1, 1.0f);
  // Not worth a second batch when the rectangle is a small part of the quad.
  if (s1 <= s0 || t1 <= t0 || (s1 - s0) * (t1 - t0) < 0.25f) return -1;
  // x and u follow s, y and v follow t; the quad's own edges keep their exact values.
  auto along = [](float s, float a, float b) { return s == 0 ? a : s == 1 ? b : a + s * (b - a); };
  auto piece = [&](Vertex* out, float sa, float sb, float ta, float tb) {
    const float ss[4] = {sa, sb, sa, sb}, ts[4] = {ta, ta, tb, tb};
    for (int i = 0; i < 4; ++i)
      out[i] = Vertex{along(ss[i], v[0].x, v[1].x), along(ts[i], v[0].y, v[2].y),
                      along(ss[i], ua, ub), along(ts[i], va, vb), v[i].color};
  };
  int n = 0;
  if (t0 > 0) piece(strips + 4 * n++, 0, 1, 0, t0);
  if (t1 < 1) piece(strips + 4 * n++, 0, 1, t1, 1);
  if (s0 > 0) piece(strips + 4 * n++, 0, s0, t0, t1);
  if (s1 < 1) piece(strips + 4 * n++, s1, 1, t0, t1);
  piece(inside, s0, s1, t0, t1);
  return n;
}

// Cuts each quad down to the part of the picture that shows anything: the pixels dropped would
// only have blended clear texels, so the screen is the same, with less to fill. A quad that
// shows nothing at all collapses to a point. Only upright quads are cut (bottom-left, bottom-right,
// top-left, top-right, u running along the bottom edge and v up the left one): a turned quad cut
// short fills some pixels a shade off the whole one's, so it is drawn whole.
void trimToCoverage(Vertex* v, size_t quads, const GlTexture& t) {
  if (t.x0 == 0 && t.y0 == 0 && t.x1 == t.width && t.y1 == t.height) return;
  const float cu0 = static_cast<float>(t.x0) / t.width, cu1 = static_cast<float>(t.x1) / t.width;
  const float cv0 = static_cast<float>(t.y0) / t.height, cv1 = static_cast<float>(t.y1) / t.height;
  for (size_t q = 0; q < quads; ++q, v += 4) {
    if (t.x1 <= t.x0) {
      v[1] = v[2] = v[3] = v[0];
      continue;
    }
    if (v[1].v != v[0].v || v[2].u != v[0].u || v[3].u != v[1].u || v[3].v != v[2].v) continue;
    if (v[1].y != v[0].y || v[2].x != v[0].x) continue;
    const float ua = v[0].u, ub = v[1].u, va = v[0].v, vb = v[2].v;
    if (ua == ub || va == vb) continue;
    // The share of the bottom edge (s) and of the left edge (t) that shows the box.
    float s0 = (cu0 - ua) / (ub - ua), s1 = (cu1 - ua) / (ub - ua);
    float t0 = (cv0 - va) / (vb - va), t1 = (cv1 - va) / (vb - va);
    if (s0 > s1) std::swap(s0, s1);
    if (t0 > t1) std::swap(t0, t1);
    s0 = std::max(s0, 0.0f), s1 = std::min(s1, 1.0f);
    t0 = std::max(t0, 0.0f), t1 = std::min(t1, 1.0f);
    if (t.x1 <= t.x0 || s0 >= s1 || t0 >= t1) {
      v[1] = v[2] = v[3] = v[0];
      continue;
    }
    if (s0 == 0 && s1 == 1 && t0 == 0 && t1 == 1) continue;
    const Vertex o = v[0];
    const float ex = v[1].x - o.x, ey = v[1].y - o.y, fx = v[2].x - o.x, fy = v[2].y - o.y;
    const float ss[4] = {s0, s1, s0, s1}, ts[4] = {t0, t0, t1, t1};
    for (int i = 0; i < 4; ++i) {
      v[i].x = o.x + ss[i] * ex + ts[i] * fx;
      v[i].y = o.y + ss[i] * ey + ts[i] * fy;
      v[i].u = ua + ss[i] * (ub - ua);
      v[i].v = va + ts[i] * (vb - va);
    }
  }
}

// A rectangle of the target (design points) that an opaque quad drawn later paints whole, and
// that quad's place in the frame's batch: the quads before it need not fill what it covers.
struct Cover {
  float x0, y0, x1, y1;
  size_t quad;
};

// A quad the cover pass may cut: upright (as in trimToCoverage) and of one colour, so that any
// rectangle of it drawn alone shows the same texels at the same pixels.
bool cuttable(const Vertex* v) {
  return v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[2].x && v[1].x == v[3].x &&
         v[1].v == v[0].v && v[2].u == v[0].u && v[3].u == v[1].u && v[3].v == v[2].v &&
         v[0].x != v[1].x && v[0].y != v[2].y && v[1].color == v[0].color &&
         v[2].color == v[0].color && v[3].color == v[0].color;
}

// The rectangle an upright opaque quad paints, when it is one (not faded, not turned).
bool coverOf(const Vertex* v, size_t quad, Cover& c) {
  for (int i = 0; i < 4; ++i)
    if (v[i].color.a != 255) return false;
  if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[2].x || v[1].x != v[3].x) return false;
  c = {std::min(v[0].x, v[1].x), std::min(v[0].y, v[2].y), std::max(v[0].x, v[1].x),
       std::max(v[0].y, v[2].y), quad};
  return c.x1 > c.x0 && c.y1 > c.y0;
}

// Appends to `out` the parts of quad v outside the cover: none when the cover holds it whole, up
// to four strips round the cover when a cuttable quad overlaps it, v itself otherwise. The strips'
// edges are the quad's own edges or the cover's, the very same numbers, so the strips fill the
// quad's pixels outside the cover each once and the cover fills the rest (a pixel whose centre
// lies on a shared edge goes to one side only). Only quads whose pixels do not depend on how
// their texture coordinates are interpolated are cut (`exact`: texel for pixel, or one colour):
// a filtered quad cut in two may come out a shade off along the cut.
void cutOutCover(const Vertex* v, const Cover& c, bool exact, std::vector<Vertex>& out) {
  float px0 = v[0].x, px1 = v[0].x, py0 = v[0].y, py1 = v[0].y;
  for (int i = 1; i < 4; ++i) {
    px0 = std::min(px0, v[i].x), px1 = std::max(px1, v[i].x);
    py0 = std::min(py0, v[i].y), py1 = std::max(py1, v[i].y);
  }
  if (px0 >= c.x0 && px1 <= c.x1 && py0 >= c.y0 && py1 <= c.y1) return;
  if (c.x1 <= px0 || c.x0 >= px1 || c.y1 <= py0 || c.y0 >= py1 || !exact || !cuttable(v)) {
    out.insert(out.end(), v, v + 4);
    return;
  }
  const float xa = v[0].x, xb = v[1].x, ya = v[0].y, yb = v[2].y;
  auto u = [&](float x) {
    return x == xa ? v[0].u : x == xb ? v[1].u : v[0].u + (x - xa) / (xb - xa) * (v[1].u - v[0].u);
  };
  auto t = [&](float y) {
    return y == ya ? v[0].v : y == yb ? v[2].v : v[0].v + (y - ya) / (yb - ya) * (v[2].v - v[0].v);
  };
  // The part [x0, x1] x [y0, y1], its corners in the quad's own order.
  auto part = [&](float x0, float x1, float y0, float y1) {
    if (x1 <= x0 || y1 <= y0) return;
    const float xs[2] = {xa < xb ? x0 : x1, xa < xb ? x1 : x0};
    const float ys[2] = {ya < yb ? y0 : y1, ya < yb ? y1 : y0};
    for (int i = 0; i < 4; ++i) {
      const float x = xs[i & 1], y = ys[i >> 1];
      out.push_back(Vertex{x, y, u(x), t(y), v[0].color});
    }
  };
  const float cx0 = std::max(c.x0, px0), cx1 = std::min(c.x1, px1);
  const float cy0 = std::max(c.y0, py0), cy1 = std::min(c.y1, py1);
  part(px0, px1, py0, cy0);
  part(px0, px1, cy1, py1);
  part(px0, cx0, cy0, cy1);
  part(cx1, px1, cy0, cy1);
}

}  // namespace

struct GlRenderer::Impl {
  SpriteProgram tinted, plain, solidTinted, solidPlain;
  GLuint program = 0, vbo = 0, ibo = 0;
  // The vertex buffer's store is sized once for the largest frame so far; each batch of a frame
  // is written after the last one, so nothing is re-specified (or waited for) frame by frame.
  size_t vboCapacity = 0, vboUsed = 0;
  GLuint currentProgram = 0;
  Size programsDesign{-1, -1};  // the design size the programs' projection is set for
  bool desktop = false;         // a desktop GL context: the shaders are read as GLSL 1.20
  bool blending = true;
  bool trim = true;
  std::shared_ptr<DeadTextures> dead = std::make_shared<DeadTextures>();
  size_t textures = 0;
  GLint maxTextureSize = 0;
  QuadBatcher batch;
  // Opaque rectangles of this frame's batch (popups' opaque middles, opaque pictures), and the
  // pass's scratch: what a later one covers is cut out of the quads before it.
  std::vector<Cover> covers;
  QuadBatcher uncovered;
  std::vector<Vertex> pieces, piecesNext;
  int drawCalls = 0;
  bool measureFill = false;
  Fill fill;
  float pixelsPerPointX = 1, pixelsPerPointY = 1;
  // GL state of the current frame, so a batch only changes what differs from the last one.
  GLuint boundTexture = 0;
  Blend blend = Blend::Alpha;
  // The frame being collected: its GL state is set and its framebuffer cleared at its first
  // draw (started), after the frame before it is shown.
  Size target, design;
  Color4B clearColor;
  bool started = true;
  std::function<void()> present;
  bool unshown = false;  // a finished frame waits for present
  int framesEnded = 0;

  bool ownsSlot(const GlTexture* t) const {
    return t && !t->owner.owner_before(dead) && !dead.owner_before(t->owner);
  }
  GLuint textureFor(const Image& img);
  bool pixelsFor(const Image& img, std::vector<uint8_t>& owned, const uint8_t*& rgba, int& w,
                 int& h);
  bool uploadChanged(const Image& img, GlTexture& slot);
  void deleteDeadTextures();
  void forgetGlObjects();
  struct ProgramSources {
    SpriteProgram Impl::*program;
    const char *vertex, *fragment;
  };
  static std::span<const ProgramSources> programSources();
  bool linked(SpriteProgram& p);
  void linkOneLeft();
  void setProjection(const SpriteProgram& p) const;
  void start();
  void showWaiting();
  void flush();
  bool batched(const Image& img) const;
  void setBlend(Blend b);
  void addCover(const Vertex* v, size_t quad);
  void leaveOutCovered();
  void clearBatch() {
    batch.clear();
    covers.clear();
  }
};

// An upright opaque quad of at least 1/kLargeQuadShare of the target becomes a cover (smaller
// ones are not worth the pass).
void GlRenderer::Impl::addCover(const Vertex* v, size_t quad) {
  Cover c;
  // The first quad of the batch has nothing under it to cut (a background).
  if (quad > 0 && covers.size() < kMaxCovers && coverOf(v, quad, c) &&
      static_cast<double>(c.x1 - c.x0) * (c.y1 - c.y0) * kLargeQuadShare >=
          static_cast<double>(design.width) * design.height)
    covers.push_back(c);
}

// Cuts what the frame's covers hide out of the quads drawn before them: a quad under a cover
// whole is left out, one it overlaps is drawn as the strips round it (at most kMaxPieces).
void GlRenderer::Impl::leaveOutCovered() {
  if (covers.empty()) return;
  const std::vector<Vertex>& verts = batch.vertices();
  uncovered.clear();
  for (const QuadBatcher::Batch& b : batch.batches()) {
    bool apart = true;
    for (size_t q = b.first; q < b.first + b.count; ++q) {
      pieces.assign(verts.begin() + static_cast<std::ptrdiff_t>(q * 4),
                    verts.begin() + static_cast<std::ptrdiff_t>(q * 4 + 4));
      for (const Cover& c : covers) {
        if (c.quad <= q) continue;
        piecesNext.clear();
        for (size_t p = 0; p < pieces.size(); p += 4)
          cutOutCover(&pieces[p], c, b.pixelExact || b.solid, piecesNext);
        pieces.swap(piecesNext);
        if (pieces.empty() || pieces.size() >= 4 * kMaxPieces) break;
      }
      if (pieces.empty()) continue;
      uncovered.add(*b.image, b.texture, pieces.data(), pieces.size() / 4, b.blend, b.opaque,
                    b.solid ? &b.texel : nullptr, apart);
      if (!b.pixelExact) uncovered.markInexact();
      apart = false;
    }
  }
  std::swap(batch, uncovered);
  covers.clear();
}

void GlRenderer::Impl::deleteDeadTextures() {
  if (dead->ids.empty()) return;
  glDeleteTextures(static_cast<GLsizei>(dead->ids.size()), dead->ids.data());
  textures -= std::min(textures, dead->ids.size());
  if (std::find(dead->ids.begin(), dead->ids.end(), boundTexture) != dead->ids.end())
    boundTexture = 0;
  dead->ids.clear();
}

void GlRenderer::Impl::forgetGlObjects() {
  tinted = plain = solidTinted = solidPlain = SpriteProgram{};
  program = vbo = ibo = currentProgram = boundTexture = 0;
  programsDesign = Size{-1, -1};
  vboCapacity = vboUsed = 0;
  // The pictures' slots belong to the old owner now: each uploads afresh at its next draw, and
  // no old name is queued for deletion in the new context.
  dead = std::make_shared<DeadTextures>();
  textures = 0;
  clearBatch();
  unshown = false;
}

// The picture's RGBA pixels, premultiplied: a copy for decoded files and straight-alpha pixel
// pictures, or the picture's own buffer when it is premultiplied already.
bool GlRenderer::Impl::pixelsFor(const Image& img, std::vector<uint8_t>& owned,
                                 const uint8_t*& rgba, int& w, int& h) {
  if (img.pixels) {
    w = img.width;
    h = img.height;
    if (img.pixels->size() != static_cast<size_t>(w) * h * 4) {
      Assets::reportProblem(img.name, "has " + std::to_string(img.pixels->size()) +
                                          " bytes of pixels, not the " + std::to_string(w) + " x " +
                                          std::to_string(h) + " x 4 of its size");
      return false;
    }
    if (img.premultiplied) {
      rgba = img.pixels->data();
      return true;
    }
    owned = *img.pixels;
  } else {
    PngPixels png;
    std::string error;
    bool premultiplied = false;
    if (!ImageCache::instance().decode(img, png, &error, &premultiplied)) {
      Assets::reportProblem(img.name, "is a broken PNG picture (" + error + "); it is not drawn");
      return false;
    }
    w = png.width;
    h = png.height;
    owned = std::move(png.rgba);
    if (premultiplied) {
      rgba = owned.data();
      return true;
    }
  }
  premultiplyAlpha(owned.data(), owned.size() / 4);
  rgba = owned.data();
  return true;
}

GLuint GlRenderer::Impl::textureFor(const Image& img) {
  auto* slot = static_cast<GlTexture*>(img.gpu.get());
  bool mine = ownsSlot(slot);
  // A file picture is uploaded (or found broken) once; a pixel picture again for every version.
  if (mine && (!img.pixels || slot->version == img.version)) return slot->id;

  // A (re)upload may change a texture that quads still waiting in the batch sample: draw them
  // first, so every quad shows the picture as it was when it was drawn. Other pictures' quads
  // can wait (a label that changes its text every frame does not draw the frame early).
  if (batched(img)) flush();
  if (mine && slot->id && uploadChanged(img, *slot)) return slot->id;
  std::shared_ptr<GlTexture> fresh;
  if (!mine) {
    fresh = std::make_shared<GlTexture>();
    fresh->owner = dead;
    slot = fresh.get();
  }
  slot->version = img.version;
  std::vector<uint8_t> owned;
  const uint8_t* rgba = nullptr;
  int w = 0, h = 0;
  bool ok = pixelsFor(img, owned, rgba, w, h);
  if (ok && (w > maxTextureSize || h > maxTextureSize)) {
    Assets::reportProblem(img.name, "is " + std::to_string(w) + " x " + std::to_string(h) +
                                        ", larger than the largest texture (" +
                                        std::to_string(maxTextureSize) + ")");
    ok = false;
  }
  if (ok) {
    if (slot->id == 0) {
      glGenTextures(1, &slot->id);
      slot->width = slot->height = 0;
      ++textures;
      glBindTexture(GL_TEXTURE_2D, slot->id);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
      glBindTexture(GL_TEXTURE_2D, slot->id);
    }
    boundTexture = slot->id;
    StartupSpan span("texture-upload");
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (w == slot->width && h == slot->height)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    else
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    slot->width = w;
    slot->height = h;
    measureCoverage(*slot, rgba, w, h);
  } else if (slot->id) {
    // A pixel picture that went bad after an upload: stop drawing its old content.
    dead->ids.push_back(slot->id);
    slot->id = 0;
  }
  if (fresh) img.gpu = fresh;
  img.changedW = img.changedH = 0;
  img.changedFrom = img.version;
  return slot->id;
}

// Uploads just the rectangle a pixel picture marked as changed, when the texture holds the
// version the change started from; false when the whole picture must go up instead.
bool GlRenderer::Impl::uploadChanged(const Image& img, GlTexture& slot) {
  if (!img.pixels || img.changedW <= 0 || img.changedH <= 0 || slot.version != img.changedFrom ||
      slot.width != img.width || slot.height != img.height ||
      img.pixels->size() != static_cast<size_t>(img.width) * img.height * 4)
    return false;
  const int x0 = std::clamp(img.changedX, 0, img.width),
            y0 = std::clamp(img.changedY, 0, img.height);
  const int x1 = std::clamp(img.changedX + img.changedW, x0, img.width),
            y1 = std::clamp(img.changedY + img.changedH, y0, img.height);
  const int w = x1 - x0, h = y1 - y0;
  if (w > 0 && h > 0) {
    // GL ES 2 has no row length for unpacking: the rectangle's rows are gathered first.
    std::vector<uint8_t> rect(static_cast<size_t>(w) * h * 4);
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
      std::copy_n(img.pixels->data() + (static_cast<size_t>(y0 + y) * img.width + x0) * 4, row,
                  rect.data() + y * row);
    if (!img.premultiplied) premultiplyAlpha(rect.data(), rect.size() / 4);
    GlTexture part;
    measureCoverage(part, rect.data(), w, h);
    // The picture's coverage can only be widened by the change, never narrowed (a box too big
    // only trims less).
    slot.opaque = slot.opaque && part.opaque;
    slot.solid = slot.solid && part.solid && part.texel == slot.texel;
    slot.ox0 = slot.oy0 = slot.ox1 = slot.oy1 = 0;  // a changed picture is blended all over
    slot.cx0 = slot.cy0 = slot.cx1 = slot.cy1 = 0;
    slot.clearCells.clear();
    if (part.x1 > part.x0) {
      const bool empty = slot.x1 <= slot.x0;
      // Widened by a texel again: the rectangle's own edge may have cut the widening short.
      const int bx0 = std::max(0, x0 + part.x0 - 1), by0 = std::max(0, y0 + part.y0 - 1);
      const int bx1 = std::min(img.width, x0 + part.x1 + 1),
                by1 = std::min(img.height, y0 + part.y1 + 1);
      slot.x0 = empty ? bx0 : std::min(slot.x0, bx0);
      slot.y0 = empty ? by0 : std::min(slot.y0, by0);
      slot.x1 = empty ? bx1 : std::max(slot.x1, bx1);
      slot.y1 = empty ? by1 : std::max(slot.y1, by1);
    }
    glBindTexture(GL_TEXTURE_2D, slot.id);
    boundTexture = slot.id;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rect.data());
  }
  slot.version = img.version;
  img.changedW = img.changedH = 0;
  img.changedFrom = img.version;
  return true;
}

void GlRenderer::Impl::setBlend(Blend b) {
  if (b == blend) return;
  blend = b;
  // Premultiplied colours: normal blending adds the source over what it leaves of the
  // destination; additive (sparkles) just adds it.
  if (b == Blend::Additive)
    glBlendFunc(GL_ONE, GL_ONE);
  else
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

bool GlRenderer::Impl::batched(const Image& img) const {
  for (const auto& b : batch.batches())
    if (b.image == &img) return true;
  return false;
}

void GlRenderer::Impl::start() {
  if (started) return;
  started = true;
  showWaiting();
  // Someone else (a window's overlay, a test) may have touched the GL state since last frame.
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  boundTexture = 0;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // mirrored nodes turn their triangles over
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_BLEND);
  blending = true;
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  blend = Blend::Alpha;

  // Exact fit: design x in [0, width] and y in [0, height] span the whole target, each axis with
  // its own factor.
  glViewport(0, 0, static_cast<GLsizei>(target.width), static_cast<GLsizei>(target.height));
  // The programs keep their uniforms, which change only with the design size (a program linked
  // later gets them as it links). Someone else may have made another program current, so the
  // first batch makes its own current again.
  if (design != programsDesign) {
    for (const SpriteProgram* p : {&plain, &solidPlain, &solidTinted, &tinted}) {
      if (!p->id) continue;
      glUseProgram(p->id);
      setProjection(*p);
    }
    programsDesign = design;
  }
  currentProgram = 0;
  glClearColor(clearColor.r / 255.0f, clearColor.g / 255.0f, clearColor.b / 255.0f,
               clearColor.a / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::Impl::showWaiting() {
  if (!unshown) return;
  unshown = false;
  present();
}

void GlRenderer::Impl::flush() {
  if (batch.empty()) return;
  start();
  leaveOutCovered();
  const auto& verts = batch.vertices();
  const size_t bytes = verts.size() * sizeof(Vertex);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  if (vboUsed + bytes > vboCapacity) {
    vboCapacity = std::max(vboCapacity * 2, vboUsed + bytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity), nullptr, GL_STREAM_DRAW);
    vboUsed = 0;
  }
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vboUsed), static_cast<GLsizeiptr>(bytes),
                  verts.data());
  const size_t offset = vboUsed;
  vboUsed += bytes;
  for (const auto& b : batch.batches()) {
    if (b.texture != boundTexture) {
      glBindTexture(GL_TEXTURE_2D, b.texture);
      boundTexture = b.texture;
    }
    SpriteProgram& want =
        b.solid ? (b.white ? solidPlain : solidTinted) : (b.white ? plain : tinted);
    if (!linked(want)) continue;
    if (want.id != currentProgram) {
      glUseProgram(want.id);
      currentProgram = want.id;
    }
    if (b.solid)
      glUniform4f(want.uTexel, b.texel.r / 255.0f, b.texel.g / 255.0f, b.texel.b / 255.0f,
                  b.texel.a / 255.0f);
    if (b.opaque == blending) {
      blending = !b.opaque;
      blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    }
    setBlend(b.blend);
    if (measureFill) {
      double screens = 0;
      for (size_t q = 0; q < b.count; ++q)
        screens += quadFillInside(&verts[(b.first + q) * 4], design.width, design.height);
      screens /= static_cast<double>(design.width) * design.height;
      fill.total += screens;
      if (!b.opaque) fill.blended += screens;
    }
    GLint filter = b.pixelExact ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    for (size_t done = 0; done < b.count;) {
      size_t n = std::min(kMaxQuadsPerDraw, b.count - done);
      auto base = reinterpret_cast<const char*>(offset + (b.first + done) * 4 * sizeof(Vertex));
      glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base + offsetof(Vertex, x));
      glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base + offsetof(Vertex, u));
      glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                            base + offsetof(Vertex, color));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
      ++drawCalls;
      done += n;
    }
  }
  clearBatch();
}

void GlRenderer::Impl::setProjection(const SpriteProgram& p) const {
  if (p.uTex >= 0) glUniform1i(p.uTex, 0);
  glUniform4f(p.uProj, design.width > 0 ? 2.0f / design.width : 0,
              design.height > 0 ? 2.0f / design.height : 0, -1.0f, -1.0f);
}

// The plain program (opaque white quads: most sprites) is linked with the renderer; the others
// the first time a frame draws with them, so that a start compiles what its first frame shows.
std::span<const GlRenderer::Impl::ProgramSources> GlRenderer::Impl::programSources() {
  static const ProgramSources kPrograms[] = {
      {&Impl::plain, kPlainVertexShader, kPlainFragmentShader},
      {&Impl::tinted, kVertexShader, kFragmentShader},
      {&Impl::solidTinted, kVertexShader, kSolidFragmentShader},
      {&Impl::solidPlain, kSolidPlainVertexShader, kSolidPlainFragmentShader},
  };
  return kPrograms;
}

// Once the first frame is out, the programs it did not need are linked one a frame at its end,
// so that no later frame (the first popup, the first sparkle) waits for a link in the middle of
// play.
void GlRenderer::Impl::linkOneLeft() {
  for (const ProgramSources& s : programSources()) {
    SpriteProgram& p = this->*s.program;
    if (p.id || p.failed) continue;
    linked(p);
    return;
  }
}

// Links the program if it is not yet; false (logged once) when it does not link.
bool GlRenderer::Impl::linked(SpriteProgram& p) {
  if (p.id) return true;
  if (p.failed) return false;
  for (const ProgramSources& s : programSources()) {
    if (&(this->*s.program) != &p) continue;
    std::string error;
    p = link(s.vertex, s.fragment, desktop, &error);
    if (!p.id) {
      p.failed = true;
      logLine("renderer: " + error + "; its quads are not drawn");
      return false;
    }
    glUseProgram(p.id);
    currentProgram = p.id;
    setProjection(p);
    return true;
  }
  return false;
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
  if (!impl_->program) return;
  // Textures still held by pictures go with the context; once we are gone their slots stop
  // queueing ids (the weak owner expires) and the next renderer uploads its own.
  impl_->deleteDeadTextures();
  glDeleteBuffers(1, &impl_->vbo);
  glDeleteBuffers(1, &impl_->ibo);
  for (const SpriteProgram* p :
       {&impl_->tinted, &impl_->plain, &impl_->solidTinted, &impl_->solidPlain})
    glDeleteProgram(p->id);
}

bool GlRenderer::init(std::string* error) {
  // The shaders are written for GL ES 2; a desktop context (its version string does not start
  // with "OpenGL ES") takes them as GLSL 1.20. No version at all: the context is not usable.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    if (error) *error = "no current GL context for the sprite renderer";
    return false;
  }
  impl_->desktop = std::string_view(version).rfind("OpenGL ES", 0) != 0;
  // The first program tells whether the driver builds ours at all.
  const Impl::ProgramSources& first = Impl::programSources()[0];
  SpriteProgram& p = impl_.get()->*first.program;
  p = link(first.vertex, first.fragment, impl_->desktop, error);
  if (!p.id) return false;
  impl_->program = p.id;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &impl_->maxTextureSize);

  // Every quad is two triangles over its four vertices (bottom-left, bottom-right, top-left,
  // top-right); the pattern never changes, so the index buffer is built once.
  std::vector<GLushort> idx(kMaxQuadsPerDraw * 6);
  for (size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
    auto v = static_cast<GLushort>(q * 4);
    const GLushort quad[6] = {v,
                              static_cast<GLushort>(v + 1),
                              static_cast<GLushort>(v + 2),
                              static_cast<GLushort>(v + 2),
                              static_cast<GLushort>(v + 1),
                              static_cast<GLushort>(v + 3)};
    std::copy(quad, quad + 6, idx.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  glGenBuffers(1, &impl_->vbo);
  glGenBuffers(1, &impl_->ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, impl_->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLushort)),
               idx.data(), GL_STATIC_DRAW);
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(e) + " while setting up the sprite renderer";
    return false;
  }
  return true;
}

bool GlRenderer::contextLost(std::string* error) {
  impl_->forgetGlObjects();
  return init(error);
}

void GlRenderer::beginFrame(Size target, Size design, Color4B clear) {
  Impl& m = *impl_;
  ImageCache& cache = ImageCache::instance();
  cache.releaseUnusedTextures();
  m.deleteDeadTextures();
  // Pictures made ready for the next scene go up a few a frame, so that its first frame finds
  // them (a whole level at once would hold one frame for tens of milliseconds).
  for (size_t bytes = 0; bytes < kUploadAheadBytes && m.program;) {
    ImagePtr next = cache.nextUploadable();
    if (!next) break;
    m.textureFor(*next);
    bytes += static_cast<size_t>(next->width) * next->height * 4;
  }
  m.clearBatch();
  m.drawCalls = 0;
  m.fill = {};
  m.vboUsed = 0;
  m.started = false;
  const float dw = design.width > 0 ? design.width : target.width;
  const float dh = design.height > 0 ? design.height : target.height;
  m.target = target;
  m.design = {dw, dh};
  m.clearColor = clear;
  m.pixelsPerPointX = dw > 0 ? target.width / dw : 1;
  m.pixelsPerPointY = dh > 0 ? target.height / dh : 1;
}

void GlRenderer::drawQuads(const Image& image, const Vertex* vertices, size_t quads, Blend blend) {
  if (!image.valid || quads == 0 || !impl_->program) return;
  Impl& m = *impl_;
  // Nothing of them would show: they cost no state change, no upload (the picture goes up when
  // it first shows) and, on a software rasteriser, no pipeline compiled for nothing.
  if (m.trim && coversNothing(vertices, quads, m.design)) return;
  GLuint tex = m.textureFor(image);
  if (!tex) return;
  const auto* t = static_cast<const GlTexture*>(image.gpu.get());
  // An opaque quad over the whole target hides everything drawn before it: what is still
  // waiting in the batch is dropped (the pixels are the ones it would have painted over).
  if (m.trim && quads == 1 && t->opaque && blend == Blend::Alpha &&
      coversTarget(vertices, m.design))
    m.clearBatch();
  const Color4B* solidTexel = m.trim && t->solid ? &t->texel : nullptr;
  // A large quad (a popup's panel, not a sprite among many) whose picture has a large opaque
  // middle draws that part without blending; one with a large clear middle (a frame round a
  // hole) leaves that part out.
  if (m.trim && quads == 1 && blend == Blend::Alpha && (t->ox1 > t->ox0 || t->cx1 > t->cx0) &&
      quadFillInside(vertices, m.design.width, m.design.height) * kLargeQuadShare >=
          static_cast<double>(m.design.width) * m.design.height) {
    Vertex v[4], strips[16], inside[4];
    std::copy_n(vertices, 4, v);
    trimToCoverage(v, 1, *t);
    const bool exact =
        snapToPixels(v, 1, m.pixelsPerPointX, m.pixelsPerPointY, t->width, t->height);
    bool opaque = true;
    int n = cutAtRect(v, *t, t->ox0, t->oy0, t->ox1, t->oy1, true, strips, inside);
    if (n < 0) {
      opaque = false;
      n = cutAtRect(v, *t, t->cx0, t->cy0, t->cx1, t->cy1, false, strips, inside);
    }
    if (n >= 0) {
      if (n > 0) {
        m.batch.add(image, tex, strips, static_cast<size_t>(n), blend, false, solidTexel);
        if (!exact) m.batch.markInexact();
      }
      if (opaque) {
        Vertex* added = m.batch.add(image, tex, inside, 1, blend, true, solidTexel, /*apart=*/true);
        if (!exact) m.batch.markInexact();
        m.addCover(added, m.batch.quadCount() - 1);
      }
      return;
    }
  }
  Vertex* added = m.batch.add(image, tex, vertices, quads, blend, m.trim && t->opaque, solidTexel);
  if (m.trim) trimToCoverage(added, quads, *t);
  // The picture's own size, not its texture's: a picture of one colour is a texture of one pixel
  // and still snaps to the pixels as the whole picture would.
  const bool exact =
      snapToPixels(added, quads, m.pixelsPerPointX, m.pixelsPerPointY, image.width, image.height);
  if (!exact) m.batch.markInexact();
  if (m.trim && quads == 1 && t->opaque && blend == Blend::Alpha)
    m.addCover(added, m.batch.quadCount() - 1);
  // A large quad drawn texel for pixel leaves out its picture's clear cells: the quad just added
  // becomes the first piece (or shrinks to a point), the others follow it in its batch.
  if (m.trim && exact && quads == 1 && !t->clearCells.empty() &&
      quadFillInside(added, m.design.width, m.design.height) * kLargeQuadShare >=
          static_cast<double>(m.design.width) * m.design.height &&
      cutAtClearCells(added, *t, m.pieces)) {
    if (m.pieces.empty()) {
      added[1] = added[2] = added[3] = added[0];
      return;
    }
    std::copy_n(m.pieces.begin(), 4, added);
    if (m.pieces.size() > 4)
      m.batch.add(image, tex, m.pieces.data() + 4, m.pieces.size() / 4 - 1, blend, t->opaque,
                  solidTexel);
  }
}

void GlRenderer::endFrame() {
  Impl& m = *impl_;
  m.start();
  m.flush();
  if (++m.framesEnded > 1) m.linkOneLeft();
  if (!m.present) return;
  glFlush();
  m.unshown = true;
}

void GlRenderer::setPresent(std::function<void()> present) {
  impl_->present = std::move(present);
  impl_->unshown = false;
}

void GlRenderer::presentNow() {
  impl_->showWaiting();
}

void GlRenderer::setFillCuts(bool on) {
  impl_->flush();
  impl_->trim = on;
}

std::vector<uint8_t> GlRenderer::readPixels(int width, int height) const {
  if (width <= 0 || height <= 0) return {};
  std::vector<uint8_t> up(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
  // GL's rows run upwards from the bottom of the framebuffer.
  std::vector<uint8_t> down(up.size());
  size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(up.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                down.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  return down;
}

void GlRenderer::finish() {
  glFinish();
}

void GlRenderer::setMeasureFill(bool on) {
  impl_->measureFill = on;
}
GlRenderer::Fill GlRenderer::fill() const {
  return impl_->fill;
}

int GlRenderer::drawCalls() const {
  return impl_->drawCalls;
}
size_t GlRenderer::textureCount() const {
  return impl_->textures;
}

}  // namespace pw
