// The OpenGL state behind every pixel the game draws. SetUpFixedGlState lists all of it; the
// per-draw part (blending, alpha test, tint, texturing) follows the DrawState at each call, and
// an opaque draw leaves blending off.
// Nothing here reads or chooses the draw or read buffer: the default is the back buffer of a
// double-buffered window and the only buffer of a pbuffer, which is what the game wants.
#include "draw/internal/gl_state.h"

#include <algorithm>

#include "draw/internal/gl_includes.h"

// The fixed state, for a width x height drawable:
// - viewport: the whole drawable; projection: orthographic, left 0, right width, top 0,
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
void SetUpFixedGlState(int32_t width, int32_t height) {
  glViewport(0, 0, width, height);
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

uint8_t ChannelByte(int32_t value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

namespace {

// BlendAlpha blends with no alpha test. Every other mode draws like BlendSolid, the mode a
// window opens in: no blending, and pixels whose alpha is below 0.5 are not drawn.
void ApplyBlendMode(int32_t mode, bool opaque) {
  if (mode == BlendAlpha) {
    // Alpha 1 over opaque texels blends to source x 1 + destination x 0, the source itself:
    // blending would only cost the read of every destination pixel.
    if (opaque)
      glDisable(GL_BLEND);
    else
      glEnable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
  } else {
    glDisable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
  }
}

// Every fragment of the draw comes out with alpha 1: the colour's alpha byte is 255 and so is
// every texel's (untextured draws have none).
bool DrawsOpaque(const Canvas& c, Texels texels) {
  return c.drawsOnlyWhatShows() && texels == Texels::kOpaque && AlphaByte(c.state.alpha) == 255;
}

// Bytes, never float colours: the alpha must reach the blender as trunc(a * 255) exactly.
void ApplyColor(const DrawState& s) {
  glColor4ub(ChannelByte(s.red), ChannelByte(s.green), ChannelByte(s.blue), AlphaByte(s.alpha));
}

}  // namespace

void PrepareUntexturedDraw(const Canvas& c) {
  ApplyBlendMode(c.state.blendMode, DrawsOpaque(c, Texels::kOpaque));
  glDisable(GL_TEXTURE_2D);
  ApplyColor(c.state);
}

void PrepareTexturedDraw(const Canvas& c, uint32_t texture, Texels texels) {
  ApplyBlendMode(c.state.blendMode, DrawsOpaque(c, texels));
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  ApplyColor(c.state);
}
