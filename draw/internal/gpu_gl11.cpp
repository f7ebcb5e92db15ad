// The drawing layer's graphics operations on OpenGL 1.1, the desktop's: what Windows' stock
// opengl32 offers without a loader, and every pixel the gl tests check. SetUpFixedState lists all
// of the state; the per-draw part (blending, alpha test, tint, texturing) follows each DrawMode.
// Nothing here reads or chooses the draw or read buffer: the default is the back buffer of a
// double-buffered window and the only buffer of a pbuffer, which is what the game wants.
#include <algorithm>

#include "draw/internal/gl_includes.h"
#include "draw/internal/gpu.h"

namespace gpu {

namespace {

// Where the frame lies in the drawable, in one struct at file scope as the browser's backend keeps
// its own state.
struct SmoothingTexture {
  GLuint name = 0;
  int32_t width = 0, height = 0;  // texels, powers of two as OpenGL 1.1 wants
};

struct Gl11State {
  int32_t frameBottom = 0;  // the GL row of the frame's bottom: it sits at the drawable's top-left
  // The frame, then the frame enlarged in blocks, while a frame is smoothed.
  SmoothingTexture frame, enlarged;
};

Gl11State gl11;

}  // namespace

// The fixed state, for a width x height frame at the top-left of a drawable `drawableHeight` rows high:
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
//   colour scale, bias or map, so glTexImage2D and glReadPixels move bytes as they are;
// - clear colour opaque black; blend factors source alpha, one minus source alpha.
void SetUpFixedState(int32_t width, int32_t height, int32_t drawableHeight) {
  gl11.frameBottom = drawableHeight - height;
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
        GL_POLYGON_SMOOTH, GL_POLYGON_OFFSET_FILL, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,
        GL_NORMALIZE, GL_BLEND, GL_ALPHA_TEST, GL_TEXTURE_2D}) {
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
  for (GLenum flag : {GL_PACK_SWAP_BYTES, GL_PACK_LSB_FIRST, GL_UNPACK_SWAP_BYTES,
                      GL_UNPACK_LSB_FIRST}) {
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

// The window's context holds nothing of the layer's own beyond its textures.
void ReleaseFixedState() {
  for (SmoothingTexture* texture : {&gl11.frame, &gl11.enlarged}) {
    if (texture->name != 0) glDeleteTextures(1, &texture->name);
    *texture = SmoothingTexture{};
  }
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

namespace {

void ClearGlErrors() {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

}  // namespace

bool UploadTexture(uint32_t texture, int32_t tw, int32_t th, const uint8_t* rgba, Sampling sampling) {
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

void Scissor(int32_t x, int32_t y, int32_t w, int32_t h) { glScissor(x, gl11.frameBottom + y, w, h); }

void ReadPixels(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t* rgba) {
  glReadPixels(x, gl11.frameBottom + y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void Clear() {
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

// A software renderer (Mesa's llvmpipe, Microsoft's generic OpenGL) otherwise rasterises the frame
// on the very cores the wake-up at the next tick needs, and the swap itself would wait for it.
void Finish() { glFinish(); }

// glCopyPixels with a pixel zoom of k makes every pixel of the frame a k x k block by definition,
// and copies as if it read the whole frame before it drew any of it, so the frame may be spread over
// the drawable it lies in. Its fragments meet no texture, blending or test (Prepare), and the pixel
// transfer is the identity (SetUpFixedState). On llvmpipe it costs about two thirds of what copying
// the frame into a texture and drawing that enlarged costs (bench/bench_enlarge.cpp).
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

int32_t PowerOfTwoAtLeast(int32_t n) {
  int32_t power = 1;
  while (power < n) power *= 2;
  return power;
}

// Binds `texture`, made to hold at least w x h texels, sampled with `filter`. Its texels are only
// ever sampled inside the part that was filled, so the clamp never reaches the rest.
void HoldTexels(SmoothingTexture& texture, int32_t w, int32_t h, GLint filter) {
  if (texture.name == 0) glGenTextures(1, &texture.name);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  const int32_t tw = PowerOfTwoAtLeast(w), th = PowerOfTwoAtLeast(h);
  if (tw == texture.width && th == texture.height) return;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  texture.width = tw;
  texture.height = th;
}

// The part (x, y, w, h) of the bound texture, texels, drawn over the drawable's pixels (x0, y0) to
// (x1, y1); both count rows from the bottom, as GL does.
void DrawTexels(const SmoothingTexture& t, double x, double y, double w, double h, float x0, float y0, float x1,
                float y1) {
  const auto u0 = static_cast<float>(x / t.width), u1 = static_cast<float>((x + w) / t.width);
  const auto v0 = static_cast<float>(y / t.height), v1 = static_cast<float>((y + h) / t.height);
  glBegin(GL_QUADS);
  glTexCoord2f(u0, v0), glVertex2f(x0, y0);
  glTexCoord2f(u1, v0), glVertex2f(x1, y0);
  glTexCoord2f(u1, v1), glVertex2f(x1, y1);
  glTexCoord2f(u0, v1), glVertex2f(x0, y1);
  glEnd();
}

}  // namespace

// "Enlarged k times, then smoothed down linearly", as OpenGL 1.1 can do it with no framebuffer
// object: the frame is copied into a texture; the frame k times as large is drawn from it by nearest
// sampling, a quarter at a time (each fits the drawable, which is at least the frame's size and k is
// less than twice the scale), and each quarter copied into a texture k times the frame's size; that
// is drawn over the picture's place, sampled linearly at every pixel's centre. Nearest sampling at
// the centres of the large pixels, (X + 0.5) / k of a frame pixel, is never near a texel's edge,
// so every block is exact. One-pixel strips, each sampling where SampleAt says straight from the
// frame, give the same picture but cost a software OpenGL three times as much (bench_enlarge.cpp).
void SmoothFrame(int32_t width, int32_t height, const ShownSize& shown, PixelCorner corner) {
  const int32_t k = shown.blocks, bigWidth = width * k, bigHeight = height * k;
  glViewport(0, 0, shown.width, shown.height);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, shown.width, 0.0, shown.height, -1.0, 1.0);
  HoldTexels(gl11.frame, width, height, GL_NEAREST);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, gl11.frameBottom, width, height);
  const int32_t quarterWidth = (bigWidth + 1) / 2, quarterHeight = (bigHeight + 1) / 2;
  for (int32_t y = 0; y < bigHeight; y += quarterHeight) {
    for (int32_t x = 0; x < bigWidth; x += quarterWidth) {
      const int32_t w = std::min(quarterWidth, bigWidth - x), h = std::min(quarterHeight, bigHeight - y);
      HoldTexels(gl11.frame, width, height, GL_NEAREST);
      Prepare(DrawMode{false, false, true, gl11.frame.name});
      DrawTexels(gl11.frame, static_cast<double>(x) / k, static_cast<double>(y) / k, static_cast<double>(w) / k,
                 static_cast<double>(h) / k, 0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
      HoldTexels(gl11.enlarged, bigWidth, bigHeight, GL_LINEAR);
      glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, 0, 0, w, h);
    }
  }
  glViewport(corner.x, corner.y, shown.width, shown.height);
  Prepare(DrawMode{false, false, true, gl11.enlarged.name});
  DrawTexels(gl11.enlarged, 0, 0, bigWidth, bigHeight, 0.0f, 0.0f, static_cast<float>(shown.width),
             static_cast<float>(shown.height));
  Prepare(DrawMode{});
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glViewport(0, gl11.frameBottom, width, height);
}

// Up to four strips, each cleared through the scissor: left and right of the picture the whole
// height, below and above it the picture's width.
void ClearAround(PixelCorner corner, int32_t w, int32_t h, int32_t drawableWidth, int32_t drawableHeight) {
  const int32_t right = corner.x + w, top = corner.y + h;
  const int32_t strips[4][4] = {{0, 0, corner.x, drawableHeight},
                                {right, 0, drawableWidth - right, drawableHeight},
                                {corner.x, 0, w, corner.y},
                                {corner.x, top, w, drawableHeight - top}};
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
