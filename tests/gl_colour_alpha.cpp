// Colour, alpha and blend modes as they reach the pixels; ResetDrawState and ClearFrame.
#include <GL/gl.h>

#include "tests/gl_fixture.h"

namespace {

using namespace gltest;

// Draws small rectangles under chosen colour, alpha and blend settings, then compares the pixels
// read back and the canvas's stored state with worked-out values. Setters keep what they were
// passed, while clamping and conversion to bytes show only in the pixels, so several tests check
// both sides. Settings stay in force from one call to the next, so the order of calls within a
// test matters.
class ColourAlphaTest : public GlTest {};

struct AlphaCase {
  float alpha;
  int drawn;  // white over black comes out as the 8-bit alpha itself
};

TEST_F(ColourAlphaTest, AlphaDrawsItsTruncatedByteAndIsKeptAsPassed) {
  const AlphaCase cases[] = {{0.7f, 178}, {1.5f, 255}, {-0.1f, 0},    {0.5f, 127},
                             {1.0f, 255}, {0.0f, 0},   {0.999f, 254}, {0.002f, 0}};
  for (const AlphaCase& c : cases) {
    SCOPED_TRACE(c.alpha);
    // Each case needs black beneath it: the white left by 1.5 would otherwise show through at
    // -0.1, where 0 is expected.
    ClearFrame(canvas());
    Alpha(canvas(), c.alpha);
    EXPECT_EQ(canvas().state.alpha, c.alpha);
    EXPECT_EQ(AlphaByte(c.alpha), c.drawn);
    FillRect(canvas(), 10, 10, 4, 4);
    EXPECT_EQ(At(Window(), 12, 12), (Rgb{c.drawn, c.drawn, c.drawn}));
  }
}

TEST_F(ColourAlphaTest, ColourChannelsAreClampedWhenDrawnButKeptAsPassed) {
  Color(canvas(), 300, -5, 128);
  EXPECT_EQ(canvas().state.red, 300);
  EXPECT_EQ(canvas().state.green, -5);
  EXPECT_EQ(canvas().state.blue, 128);
  FillRect(canvas(), 0, 0, 3, 3);
  EXPECT_EQ(At(Window(), 1, 1), (Rgb{255, 0, 128}));
}

TEST_F(ColourAlphaTest, AlphaBlendingMixesSourceOverDestination) {
  Color(canvas(), 200, 100, 0);
  FillRect(canvas(), 0, 0, 4, 4);
  Color(canvas(), 0, 0, 255);
  Alpha(canvas(), 0.7f);  // 178 of 255
  FillRect(canvas(), 0, 0, 4, 4);
  const Rgb p = At(Window(), 2, 2);
  // 200 * 77 / 255 = 60.4, 100 * 77 / 255 = 30.2, 255 * 178 / 255 = 178; drivers round a little
  // differently, so one step either way.
  EXPECT_NEAR(p.r, 60, 1);
  EXPECT_NEAR(p.g, 30, 1);
  // Exact, unlike the other two: blue is 0 beneath, so no second product adds its own rounding.
  EXPECT_EQ(p.b, 178);
}

// The mode a window opens in: no blending, and what has alpha below one half is not drawn.
TEST_F(ColourAlphaTest, BlendSolidDrawsOpaqueOrNotAtAll) {
  Canvas fresh(CanvasKind::kLive, kWindowWidth, kWindowHeight);
  ASSERT_EQ(fresh.state.blendMode, BlendSolid);
  Color(fresh, 10, 20, 30);
  FillRect(fresh, 0, 0, 10, 10);
  Color(fresh, 255, 255, 255);
  Alpha(fresh, 0.7f);
  FillRect(fresh, 0, 0, 5, 5);
  Alpha(fresh, 0.3f);
  FillRect(fresh, 5, 5, 5, 5);
  // Blending would have given red 255 * 178 / 255 + 10 * 77 / 255, about 181, in the first patch;
  // 255 shows the colour was written whole.
  const PixelBuffer window = GrabBackBuffer(fresh, 0, 0, 10, 10);
  EXPECT_EQ(At(window, 2, 2), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(window, 7, 7), (Rgb{10, 20, 30}));
}

TEST_F(ColourAlphaTest, AfterResetDrawStateOneOpaqueWhitePixel) {
  Color(canvas(), 10, 20, 30);
  Alpha(canvas(), 0.2f);
  SetDrawRotation(canvas(), 33.0f);
  SetDrawScale(canvas(), 3.0f, -2.0f);
  SetBlendMode(canvas(), BlendSolid);
  ResetDrawState(canvas());
  const DrawState& s = canvas().state;
  EXPECT_EQ((std::vector<float>{s.rotation, s.alpha, s.scaleX, s.scaleY, s.ix, s.iy, s.jx, s.jy}),
            (std::vector<float>{0, 1, 1, 1, 1, 0, 0, 1}));
  EXPECT_EQ((std::vector<int32_t>{s.red, s.green, s.blue, s.blendMode}),
            (std::vector<int32_t>{255, 255, 255, BlendAlpha}));
  // A leftover scale of 3 by -2 or a turn would ink other pixels than this one.
  FillRect(canvas(), 0, 0, 1, 1);
  const PixelBuffer window = Window();
  EXPECT_EQ(Inked(window), (PixelSet{{0, 0}}));
  EXPECT_EQ(At(window, 0, 0), (Rgb{255, 255, 255}));
}

TEST_F(ColourAlphaTest, ClearFrameIsOpaqueBlackWhateverTheStateAndLeavesItAlone) {
  Color(canvas(), 255, 0, 0);
  FillRect(canvas(), 0, 0, kWindowWidth, kWindowHeight);
  Color(canvas(), 10, 200, 30);
  Alpha(canvas(), 0.3f);
  SetDrawScale(canvas(), 2.0f, 2.0f);
  const DrawState before = canvas().state;
  ClearFrame(canvas());
  // Read with GL directly, alpha included: GrabBackBuffer would report alpha 255 anyway.
  std::vector<uint8_t> rgba(static_cast<size_t>(kWindowWidth) * kWindowHeight * 4, 7);
  // The buffer starts at 7, neither 0 nor 255, so a read that wrote nothing would count every
  // pixel as wrong.
  glReadPixels(0, 0, kWindowWidth, kWindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  size_t wrong = 0;
  for (size_t i = 0; i < rgba.size(); i += 4)
    wrong += rgba[i] != 0 || rgba[i + 1] != 0 || rgba[i + 2] != 0 || rgba[i + 3] != 255;
  EXPECT_EQ(wrong, 0u);
  // A reference to the live state, compared with the copy taken before the clear.
  const DrawState& after = canvas().state;
  EXPECT_EQ(after.red, before.red);
  EXPECT_EQ(after.green, before.green);
  EXPECT_EQ(after.alpha, before.alpha);
  EXPECT_EQ(after.scaleX, before.scaleX);
}

}  // namespace
