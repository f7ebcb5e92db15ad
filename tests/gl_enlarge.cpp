// A window shown at a whole-number scale: the game's frames, drawn in the top-left corner of a
// drawable k times their size and spread over it, are the frames of a drawable of their own size
// with every pixel a k x k block, to the byte; and the canvas's viewport, confined drawing and
// grabs there are exactly the frame's.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/gl_fixture.h"
#include "tests/table.h"
#include "tools/headless_gl.h"
#include "tools/headless_game.h"

namespace {

using gltest::kWindowHeight;
using gltest::kWindowWidth;

// Frame 1 with the ball waiting; Enter in frame 1, so by frame 90 a struck brick spins and fades
// (blended, turned and tinted) and the ball has moved.
const std::vector<KeyEvent> kLaunch = {{1, 3, EventKind::kDown, kKeyEnter},
                                       {2, 1, EventKind::kUp, kKeyEnter}};
const std::vector<int32_t> kFramesLookedAt = {1, 90};

// The frames of a game played at `scale`, as shown: the whole drawable at each frame's swap, RGB,
// top row first.
std::map<int32_t, std::vector<uint8_t>> ShownFrames(int32_t scale) {
  const int32_t w = kWindowWidth * scale, h = kWindowHeight * scale;
  std::map<int32_t, std::vector<uint8_t>> shown;
  HeadlessGame replay(
      kLaunch, CanvasKind::kLive,
      [&](int32_t frame) {
        if (std::find(kFramesLookedAt.begin(), kFramesLookedAt.end(), frame) ==
            kFramesLookedAt.end())
          return;
        std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        std::vector<uint8_t>& rgb = shown[frame];
        for (int32_t row = h - 1; row >= 0; --row)
          for (int32_t x = 0; x < w; ++x)
            rgb.insert(rgb.end(), &bottomUp[(static_cast<size_t>(row) * w + x) * 4],
                       &bottomUp[(static_cast<size_t>(row) * w + x) * 4 + 3]);
      },
      {}, scale);
  replay.Run(kFramesLookedAt.back());
  return shown;
}

struct Case {
  std::string name;
  int32_t scale;
};
void PrintTo(const Case& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

class EnlargedGame : public ::testing::TestWithParam<Case> {};

TEST_P(EnlargedGame, ShowsEveryPixelOfTheFrameAsABlock) {
  const int32_t k = GetParam().scale;
  const std::map<int32_t, std::vector<uint8_t>> own = ShownFrames(1);
  const std::map<int32_t, std::vector<uint8_t>> enlarged = ShownFrames(k);
  for (int32_t frame : kFramesLookedAt) {
    ASSERT_EQ(own.count(frame), 1u) << "frame " << frame << " was not shown at scale 1";
    ASSERT_EQ(enlarged.count(frame), 1u) << "frame " << frame << " was not shown at scale " << k;
    const std::vector<uint8_t>& small = own.at(frame);
    const std::vector<uint8_t>& big = enlarged.at(frame);
    const int32_t bigWidth = kWindowWidth * k;
    size_t wrong = 0;
    std::string first;
    for (int32_t y = 0; y < kWindowHeight * k; ++y) {
      for (int32_t x = 0; x < bigWidth; ++x) {
        const uint8_t* got = &big[(static_cast<size_t>(y) * bigWidth + x) * 3];
        const uint8_t* want = &small[(static_cast<size_t>(y / k) * kWindowWidth + x / k) * 3];
        if (got[0] == want[0] && got[1] == want[1] && got[2] == want[2]) continue;
        if (wrong++ == 0)
          first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
    EXPECT_EQ(wrong, 0u) << "frame " << frame << " at scale " << k << ":" << first;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, EnlargedGame,
                         ::testing::ValuesIn(std::vector<Case>{{"twice", 2}, {"three times", 3}}),
                         tables::RowName());

class EnlargeDrawable : public gltest::LargeDrawableTest {};

// On a drawable twice the canvas's size, drawing, confined drawing and grabs all take place in its
// top-left 800 x 600, and nothing lands outside it until the frame is enlarged.
TEST_F(EnlargeDrawable, TheCanvasDrawsAndReadsInItsTopLeftCorner) {
  std::string error;
  large_ = HeadlessGl::Create(2 * kWindowWidth, 2 * kWindowHeight, error);
  ASSERT_NE(large_, nullptr) << error;
  Canvas canvas(CanvasKind::kLive, kWindowWidth, kWindowHeight);
  canvas.SetDrawableScale(2);
  ClearFrame(canvas);
  ResetDrawState(canvas);
  Color(canvas, 255, 0, 0);
  FillRect(canvas, 0, 0, 10, 10);
  Color(canvas, 0, 255, 0);
  const PixelRect corner[] = {{790, 590, 10, 10}};
  DrawWithin(canvas, corner, [&] { FillRect(canvas, 0, 0, kWindowWidth, kWindowHeight); });

  const PixelBuffer frame = GrabBackBuffer(canvas, 0, 0, kWindowWidth, kWindowHeight);
  EXPECT_EQ(Inked(frame), [] {
    gltest::PixelSet both = Box(0, 0, 10, 10);
    const gltest::PixelSet green = Box(790, 590, 10, 10);
    both.insert(green.begin(), green.end());
    return both;
  }());
  EXPECT_EQ(At(frame, 0, 0), (gltest::Rgb{255, 0, 0}));
  EXPECT_EQ(At(frame, 799, 599), (gltest::Rgb{0, 255, 0}));

  // The drawable as GL holds it, rows from the bottom: the frame's top row is the drawable's.
  const int32_t w = 2 * kWindowWidth, h = 2 * kWindowHeight;
  std::vector<uint8_t> drawable(static_cast<size_t>(w) * h * 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, drawable.data());
  gltest::PixelSet inked;
  for (int32_t row = 0; row < h; ++row)
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = &drawable[(static_cast<size_t>(row) * w + x) * 4];
      if (p[0] != 0 || p[1] != 0 || p[2] != 0) inked.insert({x, h - 1 - row});
    }
  EXPECT_EQ(inked, Inked(frame));

  EnlargeFrame(canvas);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, drawable.data());
  const uint8_t* topLeft = &drawable[(static_cast<size_t>(h - 1) * w) * 4];
  const uint8_t* bottomRight = &drawable[static_cast<size_t>(w - 1) * 4];
  EXPECT_EQ((gltest::Rgb{topLeft[0], topLeft[1], topLeft[2]}), (gltest::Rgb{255, 0, 0}));
  EXPECT_EQ((gltest::Rgb{bottomRight[0], bottomRight[1], bottomRight[2]}),
            (gltest::Rgb{0, 255, 0}));
  // Grabs after a frame was enlarged, and the next frame, are the frame's again.
  ClearFrame(canvas);
  Color(canvas, 0, 0, 255);
  FillRect(canvas, 400, 300, 1, 1);
  EXPECT_EQ(Inked(GrabBackBuffer(canvas, 0, 0, kWindowWidth, kWindowHeight)), Box(400, 300, 1, 1));
}

}  // namespace
