// Text in the built-in font: the glyph atlas texture (made with the canvas) and PrintText,
// which draws each glyph cell as a textured quad and moves the pen along the transformed x axis.
#include "draw/internal/font.h"

#include <vector>

#include "draw/internal/canvas_access.h"
#include "draw/internal/font.h"
#include "draw/internal/gpu.h"
#include "draw/internal/transform.h"

namespace {

// Cells sit 9 x 17 texels apart: the transparent gap keeps nearest sampling at the very edge
// of a turned or scaled cell from picking up ink of the neighbouring glyph.
constexpr int32_t kCellsPerRow = 16;
constexpr int32_t kCellStrideX = kGlyphWidth + 1;
constexpr int32_t kCellStrideY = kGlyphHeight + 1;
constexpr int32_t kAtlasWidth = 256;   // 16 x 9 = 144, rounded up to a power of two
constexpr int32_t kAtlasHeight = 128;  // 6 x 17 = 102, likewise
static_assert(kCellsPerRow * kCellStrideX <= kAtlasWidth);
static_assert((kGlyphCount + kCellsPerRow - 1) / kCellsPerRow * kCellStrideY <= kAtlasHeight);

struct CellCorners {
  float u0, v0, u1, v1;
};

struct GlyphQuads {
  std::vector<ScreenPoint> corners;
  std::vector<gpu::TexCoord> coords;
};

CellCorners GlyphCell(int32_t glyph) {
  const int32_t left = glyph % kCellsPerRow * kCellStrideX;
  const int32_t top = glyph / kCellsPerRow * kCellStrideY;
  return {static_cast<float>(left) / kAtlasWidth, static_cast<float>(top) / kAtlasHeight,
          static_cast<float>(left + kGlyphWidth) / kAtlasWidth,
          static_cast<float>(top + kGlyphHeight) / kAtlasHeight};
}

// Ink opaque white, everything else white with alpha 0, so the tint colours the ink and the
// blend (or, in BlendSolid, the alpha test) leaves the rest of the cell untouched.
std::vector<uint8_t> AtlasTexels() {
  std::vector<uint8_t> texels(static_cast<size_t>(kAtlasWidth) * kAtlasHeight * 4, 0);
  for (size_t i = 0; i < texels.size(); i += 4) texels[i] = texels[i + 1] = texels[i + 2] = 255;
  for (int32_t glyph = 0; glyph < kGlyphCount; ++glyph) {
    const int32_t left = glyph % kCellsPerRow * kCellStrideX;
    const int32_t top = glyph / kCellsPerRow * kCellStrideY;
    for (int32_t row = 0; row < kGlyphHeight; ++row) {
      for (int32_t column = 0; column < kGlyphWidth; ++column) {
        if ((kFontRows[glyph][row] & (0x80 >> column)) == 0) continue;
        texels[(static_cast<size_t>(top + row) * kAtlasWidth + left + column) * 4 + 3] = 255;
      }
    }
  }
  return texels;
}

void AddGlyphQuad(GlyphQuads& quads, const DrawState& s, ScreenPoint pen, const CellCorners& cell) {
  const float w = static_cast<float>(kGlyphWidth);
  const float h = static_cast<float>(kGlyphHeight);
  quads.corners.insert(
      quads.corners.end(),
      {PlaceOnScreen(s, pen.x, pen.y, 0.0f, 0.0f), PlaceOnScreen(s, pen.x, pen.y, w, 0.0f),
       PlaceOnScreen(s, pen.x, pen.y, w, h), PlaceOnScreen(s, pen.x, pen.y, 0.0f, h)});
  quads.coords.insert(
      quads.coords.end(),
      {{cell.u0, cell.v0}, {cell.u1, cell.v0}, {cell.u1, cell.v1}, {cell.u0, cell.v1}});
}

}  // namespace

uint32_t CreateFontTexture() {
  const std::vector<uint8_t> texels = AtlasTexels();
  const uint32_t texture = gpu::CreateTexture();
  gpu::UploadTexture(texture, kAtlasWidth, kAtlasHeight, texels.data(), gpu::Sampling::kNearest);
  return texture;
}

void PrintText(Canvas& c, std::string_view text, float x, float y) {
  if (!c.live()) return;
  const float advance = static_cast<float>(kGlyphWidth);
  ScreenPoint pen{x, y};
  GlyphQuads quads;
  quads.corners.reserve(text.size() * 4);
  quads.coords.reserve(text.size() * 4);
  for (char ch : text) {
    const int32_t code = static_cast<unsigned char>(ch);
    if (code < kFirstGlyphCode || code > kLastGlyphCode) continue;  // takes no room either
    AddGlyphQuad(quads, c.state, pen, GlyphCell(code - kFirstGlyphCode));
    pen.x = pen.x + advance * c.state.ix;
    pen.y = pen.y + advance * c.state.jx;
  }
  gpu::Prepare(gpu::TexturedMode(c, CanvasAccess::fontTexture(c), gpu::Texels::kSomeSeeThrough));
  gpu::DrawTexturedQuads(quads.corners, quads.coords);
}
