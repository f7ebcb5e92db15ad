// The drawing layer's graphics operations on OpenGL 1.1, the desktop's: what Windows' stock
// opengl32 offers without a loader, and every pixel the gl tests check. SetUpFixedState lists all
// of the state; the per-draw part (blending, alpha test, tint, texturing) follows each DrawMode.
// Nothing here reads or chooses the window's draw or read buffer: the default is the back buffer
// of a double-buffered window and the only buffer of a pbuffer, which is what the game wants. Off
// the window (DrawOffscreen) the drawing goes to one framebuffer object of the frame's size.
#include <algorithm>
#include <string>
#include <vector>

#include "draw/extension_list.h"
#include "draw/internal/gl_functions.h"
#include "draw/internal/gl_includes.h"
#include "draw/internal/gpu.h"
#include "draw/internal/smooth_pixels.h"

namespace gpu {

namespace {

// Where the frame lies in the drawable, and what showing it smoothed keeps from frame to frame, in
// one struct at file scope as the browser's backend keeps its own state.
struct SmoothingTexture {
  GLuint name = 0;
  int32_t width = 0, height = 0;  // texels, powers of two as OpenGL 1.1 wants
};

// The picture off the window: a framebuffer object drawing into a texture of the frame's size.
struct Offscreen {
  bool on = false;
  GLuint framebuffer = 0, texture = 0;
  int32_t width = 0, height = 0;
};

struct Gl11State {
  int32_t frameBottom = 0;  // the GL row of the frame's bottom: it sits at the drawable's top-left
  int32_t windowFrameBottom = 0;  // the same in the window's back buffer, while drawing off it
  Offscreen offscreen;
  // The frame read back and the picture smoothed from it, four bytes a pixel in the order read,
  // and the textures that picture is shown through, one per tile, row by row from the bottom.
  std::vector<uint8_t> frame, smoothed;
  std::vector<SmoothingTexture> tiles;
  GLenum pixelOrder = GL_RGBA;
  int32_t largestTexture = 0;  // the driver's GL_MAX_TEXTURE_SIZE, read once at set-up
  int32_t tileCap = 0;         // 0, or a smaller largest tile side asked for by a test
};

Gl11State gl11;

// EXT_bgra's order (OpenGL 1.2's GL_BGRA): blue, green, red, alpha, the order Mesa's llvmpipe and
// Windows' GDI bitmaps keep a drawable in, so reading it back and uploading it are plain copies.
constexpr GLenum kBgra = 0x80E1;

void ClearGlErrors() {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

}  // namespace

// The fixed state, for a width x height frame at the top-left of a drawable `drawableHeight` rows
// high:
// - viewport: the frame; projection: orthographic, left 0, right width, top 0,
//   bottom height, depth -1..1; modelview and texture matrices: identity;
// - off: depth test and depth writes, stencil test, scissor test (on only inside DrawWithin),
//   face culling, lighting, colour material, fog, dithering (which some drivers apply to exact
//   colours), logic op, line, point and polygon smoothing, polygon offset, texture-coordinate
//   generation, normalising, blending and the alpha test (both set again at every draw from the
//   blend mode and whether the draw is opaque), 2D texturing (likewise);
// - polygons filled on both faces, flat shading, all four colour channels writable;
// - texture environment MODULATE: texels times the current colour (the tint and the fade);
// - pixel transfer: pack and unpack alignment 1, no row length, skips or byte swapping, no
//   colour scale, bias or map, so glTexImage2D and glReadPixels move bytes as they are (in the
//   drawable's own order, BGRA, where the driver offers it for the smoothed frame's round trip);
// - clear colour opaque black; blend factors source alpha, one minus source alpha.
void SetUpFixedState(int32_t width, int32_t height, int32_t drawableHeight) {
  gl11.windowFrameBottom = drawableHeight - height;
  gl11.frameBottom = gl11.offscreen.on ? 0 : gl11.windowFrameBottom;
  const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  gl11.pixelOrder = ListsExtension(extensions, "GL_EXT_bgra") ? kBgra : GL_RGBA;
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  gl11.largestTexture = static_cast<int32_t>(largest);
  glViewport(0, gl11.frameBottom, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, static_cast<double>(width), static_cast<double>(height), 0.0, -1.0, 1.0);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  for (GLenum capability :
       {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_CULL_FACE, GL_LIGHTING,
        GL_COLOR_MATERIAL, GL_FOG, GL_DITHER, GL_COLOR_LOGIC_OP, GL_LINE_SMOOTH, GL_POINT_SMOOTH,
        GL_POLYGON_SMOOTH, GL_POLYGON_OFFSET_FILL, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_NORMALIZE,
        GL_BLEND, GL_ALPHA_TEST, GL_TEXTURE_2D}) {
    glDisable(capability);
  }
  glDepthMask(GL_FALSE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glShadeModel(GL_FLAT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

  for (GLenum alignment : {GL_PACK_ALIGNMENT, GL_UNPACK_ALIGNMENT}) glPixelStorei(alignment, 1);
  for (GLenum zero : {GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS,
                      GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS}) {
    glPixelStorei(zero, 0);
  }
  for (GLenum flag :
       {GL_PACK_SWAP_BYTES, GL_PACK_LSB_FIRST, GL_UNPACK_SWAP_BYTES, GL_UNPACK_LSB_FIRST}) {
    glPixelStorei(flag, GL_FALSE);
  }
  for (GLenum scale : {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE})
    glPixelTransferf(scale, 1.0f);
  for (GLenum bias : {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS})
    glPixelTransferf(bias, 0.0f);
  glPixelTransferi(GL_MAP_COLOR, GL_FALSE);

  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glAlphaFunc(GL_GEQUAL, 0.5f);
}

namespace {

// The framebuffer object calls, which OpenGL 1.1 lacks: ARB_framebuffer_object's (OpenGL 3.0's,
// which the GL library exports by their core names), else EXT_framebuffer_object's, the same calls
// with the same numbers, looked up in the driver only where it offers them; with a texture of any
// size (non-power-of-two, OpenGL 2.0's), so the picture is exactly the frame and ReadPixels reads
// it at the coordinates a drawable of the frame's own size would give.
struct FramebufferCalls {
  void(APIENTRY* Gen)(GLsizei, GLuint*) = nullptr;
  void(APIENTRY* Bind)(GLenum, GLuint) = nullptr;
  void(APIENTRY* Texture2D)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
  GLenum(APIENTRY* Status)(GLenum) = nullptr;
  void(APIENTRY* Delete)(GLsizei, const GLuint*) = nullptr;
  bool looked = false;

  bool Available() {
    if (looked) return Gen && Bind && Texture2D && Status && Delete;
    looked = true;
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!ListsExtension(extensions, "GL_ARB_texture_non_power_of_two")) return false;
    if (ListsExtension(extensions, "GL_ARB_framebuffer_object")) FindAll("");
    if (!(Gen && Bind && Texture2D && Status && Delete) &&
        ListsExtension(extensions, "GL_EXT_framebuffer_object"))
      FindAll("EXT");
    return Gen && Bind && Texture2D && Status && Delete;
  }

 private:
  void FindAll(const std::string& suffix) {
    Find(Gen, "glGenFramebuffers" + suffix);
    Find(Bind, "glBindFramebuffer" + suffix);
    Find(Texture2D, "glFramebufferTexture2D" + suffix);
    Find(Status, "glCheckFramebufferStatus" + suffix);
    Find(Delete, "glDeleteFramebuffers" + suffix);
  }
  template <typename F>
  static void Find(F& call, const std::string& name) {
    call = reinterpret_cast<F>(GlFunction(name.c_str()));
  }
};
FramebufferCalls framebuffers;

constexpr GLenum kFramebuffer = 0x8D40;          // GL_FRAMEBUFFER
constexpr GLenum kColourAttachment = 0x8CE0;     // GL_COLOR_ATTACHMENT0
constexpr GLenum kFramebufferComplete = 0x8CD5;  // GL_FRAMEBUFFER_COMPLETE

void DropOffscreen() {
  Offscreen& o = gl11.offscreen;
  if (o.framebuffer != 0) framebuffers.Delete(1, &o.framebuffer);
  if (o.texture != 0) glDeleteTextures(1, &o.texture);
  o = Offscreen{};
}

// The framebuffer object for a width x height picture, made or remade; false where it cannot be.
bool HoldOffscreen(int32_t width, int32_t height) {
  Offscreen& o = gl11.offscreen;
  if (o.framebuffer != 0 && o.width == width && o.height == height) return true;
  if (o.framebuffer != 0) DropOffscreen();
  ClearGlErrors();
  glGenTextures(1, &o.texture);
  glBindTexture(GL_TEXTURE_2D, o.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  framebuffers.Gen(1, &o.framebuffer);
  framebuffers.Bind(kFramebuffer, o.framebuffer);
  framebuffers.Texture2D(kFramebuffer, kColourAttachment, GL_TEXTURE_2D, o.texture, 0);
  const bool complete =
      framebuffers.Status(kFramebuffer) == kFramebufferComplete && glGetError() == GL_NO_ERROR;
  framebuffers.Bind(kFramebuffer, 0);
  if (!complete) {
    DropOffscreen();
    return false;
  }
  o.width = width;
  o.height = height;
  return true;
}

}  // namespace

bool DrawOffscreen(bool on, int32_t width, int32_t height) {
  if (on == gl11.offscreen.on) return true;
  if (on && !(framebuffers.Available() && HoldOffscreen(width, height))) return false;
  gl11.offscreen.on = on;
  framebuffers.Bind(kFramebuffer, on ? gl11.offscreen.framebuffer : 0);
  gl11.frameBottom = on ? 0 : gl11.windowFrameBottom;
  glViewport(0, gl11.frameBottom, width, height);
  return true;
}

namespace {

// While one lives, drawing goes to the window's back buffer even when the frame is drawn off the
// window: the frame shown there, and the margins round it.
class OnWindow {
 public:
  OnWindow() : away_(gl11.offscreen.on) {
    if (away_) framebuffers.Bind(kFramebuffer, 0);
  }
  ~OnWindow() {
    if (away_) framebuffers.Bind(kFramebuffer, gl11.offscreen.framebuffer);
  }
  OnWindow(const OnWindow&) = delete;
  OnWindow& operator=(const OnWindow&) = delete;

 private:
  bool away_;
};

}  // namespace

// The window's context holds nothing of the layer's own beyond its textures.
void ReleaseFixedState() {
  if (gl11.offscreen.on) DrawOffscreen(false, gl11.offscreen.width, gl11.offscreen.height);
  if (gl11.offscreen.framebuffer != 0) DropOffscreen();
  for (const SmoothingTexture& tile : gl11.tiles) glDeleteTextures(1, &tile.name);
  gl11.tiles.clear();
  gl11.frame = {};
  gl11.smoothed = {};
}

void Prepare(const DrawMode& mode) {
  if (mode.blend)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
  if (mode.alphaTest)
    glEnable(GL_ALPHA_TEST);
  else
    glDisable(GL_ALPHA_TEST);
  if (mode.textured) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, mode.texture);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  glColor4ub(mode.red, mode.green, mode.blue, mode.alpha);
}

void DrawQuads(std::span<const ScreenPoint> corners) {
  glBegin(GL_QUADS);
  for (const ScreenPoint& p : corners) glVertex2f(p.x, p.y);
  glEnd();
}

void DrawTexturedQuads(std::span<const ScreenPoint> corners, std::span<const TexCoord> coords) {
  glBegin(GL_QUADS);
  for (size_t i = 0; i < corners.size(); ++i) {
    glTexCoord2f(coords[i].u, coords[i].v);
    glVertex2f(corners[i].x, corners[i].y);
  }
  glEnd();
}

void DrawPolygon(std::span<const ScreenPoint> corners) {
  glBegin(GL_POLYGON);
  for (const ScreenPoint& p : corners) glVertex2f(p.x, p.y);
  glEnd();
}

uint32_t CreateTexture() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  return texture;
}

// The driver's own word: its largest side, and a proxy upload that fails without allocating
// when the texture could not be held.
bool TextureFits(int32_t tw, int32_t th) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  if (tw > largest || th > largest) return false;
  glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  GLint width = 0;
  glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  return width != 0;
}

bool UploadTexture(uint32_t texture, int32_t tw, int32_t th, const uint8_t* rgba,
                   Sampling sampling) {
  ClearGlErrors();
  glBindTexture(GL_TEXTURE_2D, texture);
  const GLint filter = sampling == Sampling::kNearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  if (sampling == Sampling::kLinearRepeat) {
    // Repeat is harmless: samples stay inside the border, and a one-texel side wraps onto itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return glGetError() == GL_NO_ERROR;
}

void DeleteTexture(uint32_t texture) {
  const GLuint name = texture;
  glDeleteTextures(1, &name);
}

void SetScissorTest(bool on) {
  if (on)
    glEnable(GL_SCISSOR_TEST);
  else
    glDisable(GL_SCISSOR_TEST);
}

void Scissor(int32_t x, int32_t y, int32_t w, int32_t h) {
  glScissor(x, gl11.frameBottom + y, w, h);
}

void ReadPixels(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t* rgba) {
  glReadPixels(x, gl11.frameBottom + y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void Clear() {
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  if (!gl11.offscreen.on) return;
  // The frame is drawn off the window: the window is black too until a frame is shown on it.
  const OnWindow window;
  glClear(GL_COLOR_BUFFER_BIT);
}

// A software renderer (Mesa's llvmpipe, Microsoft's generic OpenGL) otherwise rasterises the frame
// on the very cores the wake-up at the next tick needs, and the swap itself would wait for it.
void Finish() {
  glFinish();
}

// glCopyPixels with a pixel zoom of k makes every pixel of the frame a k x k block by definition,
// and copies as if it read the whole frame before it drew any of it, so the frame may be spread
// over the drawable it lies in. Its fragments meet no texture, blending or test (Prepare), and the
// pixel transfer is the identity (SetUpFixedState). On llvmpipe it costs about two thirds of what
// copying the frame into a texture and drawing that enlarged costs (bench/bench_enlarge.cpp).
void EnlargeFrame(int32_t width, int32_t height, int32_t scale, PixelCorner corner) {
  glViewport(corner.x, corner.y, width * scale, height * scale);
  Prepare(DrawMode{});
  // OpenGL 1.1 has no glWindowPos: the frame's top-left corner (0, 0) projects onto the picture's
  // top-left exactly, inside the clip volume, and a bitmap of no pixels moves the raster position
  // down from there, without clipping, onto the picture's bottom-left.
  glRasterPos2i(0, 0);
  glBitmap(0, 0, 0.0f, 0.0f, 0.0f, -static_cast<float>(height * scale), nullptr);
  glPixelZoom(static_cast<float>(scale), static_cast<float>(scale));
  glCopyPixels(0, gl11.frameBottom, width, height, GL_COLOR);
  glPixelZoom(1.0f, 1.0f);
  glViewport(0, gl11.frameBottom, width, height);
}

namespace {

// Windows' generic OpenGL holds no texture larger than this.
constexpr int32_t kLargestTile = 1024;

int32_t PowerOfTwoAtLeast(int32_t n) {
  int32_t power = 1;
  while (power < n) power *= 2;
  return power;
}

// The side of the tiles: a power of two, no larger than the driver's largest texture, the generic
// OpenGL's or a test's cap.
int32_t TileSide() {
  int32_t cap = std::min(kLargestTile, gl11.largestTexture);
  if (gl11.tileCap > 0) cap = std::min(cap, gl11.tileCap);
  int32_t side = 1;
  while (side * 2 <= cap) side *= 2;
  return side;
}

// Binds `texture`, made to hold at least w x h texels and sampled nearest; only the part filled
// is ever sampled, at texel centres.
void HoldTexels(SmoothingTexture& texture, int32_t w, int32_t h) {
  if (texture.name == 0) glGenTextures(1, &texture.name);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  const int32_t tw = PowerOfTwoAtLeast(w), th = PowerOfTwoAtLeast(h);
  if (tw == texture.width && th == texture.height) return;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Made in the order the picture comes in, so the driver keeps it so and each upload is a copy.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, gl11.pixelOrder, GL_UNSIGNED_BYTE, nullptr);
  texture.width = tw;
  texture.height = th;
}

// The w x h texels at the bound texture's corner drawn one to one over the drawable's pixels from
// (x, y) up and right, GL's way round.
void DrawTile(const SmoothingTexture& t, int32_t x, int32_t y, int32_t w, int32_t h) {
  const auto u = static_cast<float>(static_cast<double>(w) / t.width);
  const auto v = static_cast<float>(static_cast<double>(h) / t.height);
  const auto x0 = static_cast<float>(x), y0 = static_cast<float>(y);
  const auto x1 = static_cast<float>(x + w), y1 = static_cast<float>(y + h);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f), glVertex2f(x0, y0);
  glTexCoord2f(u, 0.0f), glVertex2f(x1, y0);
  glTexCoord2f(u, v), glVertex2f(x1, y1);
  glTexCoord2f(0.0f, v), glVertex2f(x0, y1);
  glEnd();
}

// The smoothed picture, shown.width x shown.height pixels in gl11.smoothed, uploaded a tile at a
// time into textures of its own (none is written while an earlier draw may still read it) and
// drawn one to one with nearest sampling, each texel as it is (REPLACE: llvmpipe then skips the
// multiplication by the colour), so every pixel lands unchanged.
void ShowSmoothed(const ShownSize& shown) {
  const int32_t side = TileSide();
  const size_t across = static_cast<size_t>((shown.width + side - 1) / side);
  const size_t down = static_cast<size_t>((shown.height + side - 1) / side);
  if (gl11.tiles.size() < across * down) gl11.tiles.resize(across * down);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, shown.width);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  Prepare(DrawMode{false, false, true, 0});  // opaque, textured: each tile binds its own
  for (size_t row = 0; row < down; ++row) {
    for (size_t column = 0; column < across; ++column) {
      const int32_t x = static_cast<int32_t>(column) * side, y = static_cast<int32_t>(row) * side;
      const int32_t w = std::min(side, shown.width - x), h = std::min(side, shown.height - y);
      SmoothingTexture& tile = gl11.tiles[row * across + column];
      HoldTexels(tile, w, h);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, gl11.pixelOrder, GL_UNSIGNED_BYTE,
                      gl11.smoothed.data() + (static_cast<size_t>(y) * shown.width + x) * 4);
      DrawTile(tile, x, y, w, h);
    }
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

}  // namespace

void CapTextureSide(int32_t side) {
  gl11.tileCap = side;
}

// "Enlarged k times, then smoothed down linearly". OpenGL 1.1 has no framebuffer objects: on the
// GPU that takes copying the frame into a texture, drawing it k times as large a part at a time,
// copying each part into a second texture and drawing that sampled linearly over every shown pixel;
// a software OpenGL pays for every one of those pixels, about three times what this costs it
// (docs/performance.md). So the frame is read back, smoothed in integers (smooth_pixels.h), where
// most shown pixels are a copied pixel and only those across a block's edge are mixed, and drawn
// back one to one through textures no larger than any driver holds.
void SmoothFrame(int32_t width, int32_t height, const ShownSize& shown, PixelCorner corner) {
  gl11.frame.resize(static_cast<size_t>(width) * height * 4);
  glReadPixels(0, gl11.frameBottom, width, height, gl11.pixelOrder, GL_UNSIGNED_BYTE,
               gl11.frame.data());
  SmoothPixels(gl11.frame, width, height, shown, gl11.smoothed);
  const OnWindow window;  // from a frame drawn off the window, onto it
  glViewport(corner.x, corner.y, shown.width, shown.height);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, shown.width, 0.0, shown.height, -1.0, 1.0);
  ShowSmoothed(shown);
  Prepare(DrawMode{});
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glViewport(0, gl11.frameBottom, width, height);  // the same numbers on either target's frame
}

// Up to four strips, each cleared through the scissor: left and right of the picture the whole
// height, below and above it the picture's width.
void ClearAround(PixelCorner corner, int32_t w, int32_t h, int32_t drawableWidth,
                 int32_t drawableHeight) {
  const int32_t right = corner.x + w, top = corner.y + h;
  const int32_t strips[4][4] = {{0, 0, corner.x, drawableHeight},
                                {right, 0, drawableWidth - right, drawableHeight},
                                {corner.x, 0, w, corner.y},
                                {corner.x, top, w, drawableHeight - top}};
  const OnWindow window;
  glEnable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  for (const auto& strip : strips) {
    if (strip[2] <= 0 || strip[3] <= 0) continue;
    glScissor(strip[0], strip[1], strip[2], strip[3]);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace gpu
