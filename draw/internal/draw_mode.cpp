// Which blending, alpha test, texture and colour a draw gets from the canvas's DrawState: the
// decisions both graphics back ends carry out alike. No graphics call here.
#include <algorithm>

#include "draw/internal/gpu.h"

namespace gpu {

uint8_t ChannelByte(int32_t value) {
  return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

namespace {

// Every fragment of the draw comes out with alpha 1: the colour's alpha byte is 255 and so is
// every texel's (untextured draws have none).
bool DrawsOpaque(const Canvas& c, Texels texels) {
  return c.drawsOnlyWhatShows() && texels == Texels::kOpaque && AlphaByte(c.state.alpha) == 255;
}

// BlendAlpha blends with no alpha test. Every other mode draws like BlendSolid, the mode a
// window opens in: no blending, and pixels whose alpha is below 0.5 are not drawn.
// Bytes, never float colours: the alpha must reach the blender as trunc(a * 255) exactly.
DrawMode ModeFor(const Canvas& c, Texels texels) {
  DrawMode mode;
  const DrawState& s = c.state;
  if (s.blendMode == BlendAlpha) {
    // Alpha 1 over opaque texels blends to source x 1 + destination x 0, the source itself:
    // blending would only cost the read of every destination pixel.
    mode.blend = !DrawsOpaque(c, texels);
  } else {
    mode.alphaTest = true;
  }
  mode.red = ChannelByte(s.red);
  mode.green = ChannelByte(s.green);
  mode.blue = ChannelByte(s.blue);
  mode.alpha = AlphaByte(s.alpha);
  return mode;
}

}  // namespace

DrawMode UntexturedMode(const Canvas& c) {
  return ModeFor(c, Texels::kOpaque);
}

DrawMode TexturedMode(const Canvas& c, uint32_t texture, Texels texels) {
  DrawMode mode = ModeFor(c, texels);
  mode.textured = true;
  mode.texture = texture;
  return mode;
}

}  // namespace gpu
