// The picture in a drawable larger than itself, as a full screen has it: the frame, drawn in the
// drawable's top-left corner as ever, is shown where draw/picture_place.h puts it, byte for byte
// the picture a window of the picture's own size shows, and every pixel round it is black, though
// the frame was drawn there and the drawable was white before.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/gl_fixture.h"
#include "tests/table.h"
#include "tools/headless_gl.h"

namespace {

using gltest::kWindowHeight;
using gltest::kWindowWidth;

struct Case {
  std::string name;
  int32_t width, height;  // the drawable
  PicturePlace place;
};
void PrintTo(const Case& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

// The drawable as GL holds it, RGB, its top row first.
std::vector<uint8_t> ReadDrawable(int32_t w, int32_t h) {
  std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(w) * h * 3);
  for (int32_t row = h - 1; row >= 0; --row)
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = &bottomUp[(static_cast<size_t>(row) * w + x) * 4];
      rgb.insert(rgb.end(), p, p + 3);
    }
  return rgb;
}

class FullScreen : public gltest::LargeDrawableTest, public ::testing::WithParamInterface<Case> {
 protected:
  // Draws the pattern as a frame on a fresh canvas fitted to a drawable of drawableWidth x
  // drawableHeight at `scale`, and shows it.
  static void ShowPattern(double scale, int32_t drawableWidth, int32_t drawableHeight,
                          PicturePlace* place) {
    Canvas canvas(CanvasKind::kLive, kWindowWidth, kWindowHeight);
    canvas.SetDrawable(scale, drawableWidth, drawableHeight);
    if (place) *place = canvas.place();
    ResetDrawState(canvas);
    Image image = ImageFromPixels(canvas, Pattern(kWindowWidth, kWindowHeight));
    BlitImage(canvas, image, 0, 0);
    FreeImage(canvas, image);
    EnlargeFrame(canvas);
  }
};

TEST_P(FullScreen, ShowsTheWindowsPictureCentredOnBlack) {
  const Case& c = GetParam();
  const ShownSize& shown = c.place.shown;
  std::string error;
  // The window of the picture's own size, the scale that gives it.
  large_ = HeadlessGl::Create(shown.width, shown.height, error);
  ASSERT_NE(large_, nullptr) << error;
  ShowPattern(static_cast<double>(shown.width) / kWindowWidth, 0, 0, nullptr);
  const std::vector<uint8_t> window = ReadDrawable(shown.width, shown.height);
  large_.reset();

  large_ = HeadlessGl::Create(c.width, c.height, error);
  ASSERT_NE(large_, nullptr) << error;
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  PicturePlace place;
  ShowPattern(1.0, c.width, c.height, &place);
  ASSERT_EQ(place, c.place);
  const std::vector<uint8_t> screen = ReadDrawable(c.width, c.height);

  size_t wrongInside = 0, litOutside = 0;
  std::string firstInside, firstOutside;
  for (int32_t y = 0; y < c.height; ++y)
    for (int32_t x = 0; x < c.width; ++x) {
      const uint8_t* got = &screen[(static_cast<size_t>(y) * c.width + x) * 3];
      const int32_t px = x - place.x, py = y - place.y;
      const auto at = [&] { return " at (" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
      if (px >= 0 && py >= 0 && px < shown.width && py < shown.height) {
        const uint8_t* want = &window[(static_cast<size_t>(py) * shown.width + px) * 3];
        if (got[0] == want[0] && got[1] == want[1] && got[2] == want[2]) continue;
        if (wrongInside++ == 0) firstInside = at();
      } else if (got[0] != 0 || got[1] != 0 || got[2] != 0) {
        if (litOutside++ == 0) firstOutside = at();
      }
    }
  EXPECT_EQ(wrongInside, 0u) << "pixels of the picture unlike the window's, the first"
                             << firstInside;
  EXPECT_EQ(litOutside, 0u) << "pixels round the picture that are not black, the first"
                            << firstOutside;
}

INSTANTIATE_TEST_SUITE_P(Table, FullScreen,
                         ::testing::ValuesIn(std::vector<Case>{
                             {"1600 x 1300: twice in blocks, 50 rows black above and below",
                              1600,
                              1300,
                              {{1600, 1200, 2, false}, 0, 50, 1600, 1300}},
                             {"1920 x 1080: 1440 x 1080 smoothed from twice, 240 black either side",
                              1920,
                              1080,
                              {{1440, 1080, 2, true}, 240, 0, 1920, 1080}},
                             {"1280 x 1024: 1280 x 960 smoothed, 32 rows black above and below",
                              1280,
                              1024,
                              {{1280, 960, 2, true}, 0, 32, 1280, 1024}},
                             {"900 x 600: the frame itself moved 50 right",
                              900,
                              600,
                              {{800, 600, 1, false}, 50, 0, 900, 600}}}),
                         tables::RowName());

// A drawable that grows while the game plays (a window that goes full screen) and shrinks back:
// the canvas follows, and a frame drawn after the change is the frame as ever.
class FullScreenCanvas : public gltest::LargeDrawableTest {};

TEST_F(FullScreenCanvas, DrawsAndGrabsTheFrameAfterEachChange) {
  std::string error;
  large_ = HeadlessGl::Create(1920, 1080, error);
  ASSERT_NE(large_, nullptr) << error;
  Canvas canvas(CanvasKind::kLive, kWindowWidth, kWindowHeight);
  canvas.SetDrawable(1.0, 1920, 1080);
  ASSERT_EQ(canvas.place().x, 240);
  canvas.SetDrawable(1.0, 800, 600);
  ASSERT_EQ(canvas.place(), (PicturePlace{{800, 600, 1, false}, 0, 0, 800, 600}));
  canvas.SetDrawable(1.0, 1920, 1080);
  ClearFrame(canvas);
  ResetDrawState(canvas);
  Color(canvas, 0, 0, 255);
  FillRect(canvas, 400, 300, 1, 1);
  EXPECT_EQ(Inked(GrabBackBuffer(canvas, 0, 0, kWindowWidth, kWindowHeight)), Box(400, 300, 1, 1));
}

}  // namespace
