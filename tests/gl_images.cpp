// Images: pixel-exact copies, handles, edges that nothing bleeds into, tint, the turning
// background picture, pictures halved to fit a smaller texture limit, and which pictures are
// opaque.
#include <GL/gl.h>

#include <algorithm>
#include <string>

#include "draw/runtime_error.h"
#include "tests/gl_fixture.h"

namespace {

using namespace gltest;

class ImageTest : public GlTest {
 protected:
  void TearDown() override {
    for (Image& image : made_) FreeImage(canvas(), image);
    GlTest::TearDown();
  }
  Image Make(const PixelBuffer& pixels) {
    made_.push_back(ImageFromPixels(canvas(), pixels));
    return made_.back();
  }

  // Counts window pixels in the box that differ from `picture` placed with its pixel (i, j) on
  // window pixel at(i, j).
  template <typename Place>
  static size_t CopyErrors(const PixelBuffer& window, const PixelBuffer& picture, Place at) {
    size_t wrong = 0;
    for (int32_t j = 0; j < picture.height; ++j) {
      for (int32_t i = 0; i < picture.width; ++i) {
        const auto [x, y] = at(i, j);
        wrong += !(At(window, x, y) == At(picture, i, j));
      }
    }
    return wrong;
  }

 private:
  std::vector<Image> made_;
};

PixelBuffer Filled(int32_t w, int32_t h, Rgb (*colour)(int32_t, int32_t, int32_t, int32_t)) {
  PixelBuffer p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const Rgb c = colour(x, y, w, h);
      uint8_t* q = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
      q[0] = static_cast<uint8_t>(c.r);
      q[1] = static_cast<uint8_t>(c.g);
      q[2] = static_cast<uint8_t>(c.b);
      q[3] = 255;
    }
  }
  return p;
}

// Red top row, blue bottom row, green left and yellow right column, grey inside.
Rgb EdgeColours(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (y == 0) return {255, 0, 0};
  if (y == h - 1) return {0, 0, 255};
  if (x == 0) return {0, 255, 0};
  if (x == w - 1) return {255, 255, 0};
  return {128, 128, 128};
}

TEST_F(ImageTest, KeepsTheSizeItWasMadeFromAndAZeroHandle) {
  const Image image = Make(Pattern(80, 30));
  EXPECT_EQ(image.width, 80);
  EXPECT_EQ(image.height, 30);
  EXPECT_EQ(image.handleX, 0.0f);
  EXPECT_EQ(image.handleY, 0.0f);
  EXPECT_NE(image.texture, 0u);
}

// Opacity is worked out from the pixels alone, so a dark canvas, which makes no texture, knows it
// too.
TEST(ImageOpacity, KnownFromThePixelsItIsMadeFrom) {
  Canvas dark(CanvasKind::kDark, kWindowWidth, kWindowHeight);
  PixelBuffer pixels{3, 2, std::vector<uint8_t>(3 * 2 * 4, 255)};
  EXPECT_TRUE(ImageFromPixels(dark, pixels).opaque);
  pixels.rgba[4 * 5 + 3] = 254;  // the last pixel, barely see-through
  EXPECT_FALSE(ImageFromPixels(dark, pixels).opaque);
  // Bytes beyond width x height are not part of the picture.
  PixelBuffer longer{3, 1, std::vector<uint8_t>(3 * 2 * 4, 255)};
  longer.rgba[4 * 4 + 3] = 0;
  EXPECT_TRUE(ImageFromPixels(dark, longer).opaque);
}

TEST_F(ImageTest, BlitCopiesThePicturePixelForPixelAndTheCentredHandleKeepsItInPlace) {
  const PixelBuffer picture = Pattern(80, 30);
  Image image = Make(picture);
  BlitImage(canvas(), image, 100, 200);
  PixelBuffer window = Window();
  EXPECT_EQ(
      CopyErrors(window, picture, [](int32_t i, int32_t j) { return std::pair(100 + i, 200 + j); }),
      0u);
  EXPECT_EQ(Inked(window), Box(100, 200, 80, 30));

  CentreImageHandle(image);
  EXPECT_EQ(image.handleX, 40.0f);
  EXPECT_EQ(image.handleY, 15.0f);
  ClearFrame(canvas());
  BlitImage(canvas(), image, 140, 215);
  const PixelBuffer centred = Window();
  EXPECT_EQ(centred.rgba, window.rgba);

  PlaceImageHandle(image, 80, 0);  // the handle belongs to the image: the next blit uses it
  ClearFrame(canvas());
  BlitImage(canvas(), image, 180, 200);
  EXPECT_EQ(Window().rgba, window.rgba);
}

TEST_F(ImageTest, TurnedAQuarterThePictureIsStillCopiedExactly) {
  const PixelBuffer picture = Pattern(40, 20);
  const Image image = Make(picture);
  SetDrawRotation(canvas(), 90.0f);
  BlitImage(canvas(), image, 300, 100);
  // Image x runs down the screen, image y to the left.
  EXPECT_EQ(CopyErrors(Window(), picture,
                       [](int32_t i, int32_t j) { return std::pair(299 - j, 100 + i); }),
            0u);
}

struct SizeCase {
  int32_t w, h;
};

// Sizes around the power-of-two steps, and sides of one and two pixels: drawn at scale 1 every
// pixel is copied exactly; at scale 2 the outermost window pixels sample half a pixel beyond
// the picture's edge, and must see only the edge itself.
TEST_F(ImageTest, NothingBleedsIntoThePicturesEdges) {
  const SizeCase cases[] = {{1, 1},   {1, 5},   {5, 1},   {2, 2},   {3, 7},  {62, 62},
                            {63, 63}, {64, 64}, {80, 30}, {130, 3}, {6, 126}};
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    const PixelBuffer picture = Filled(c.w, c.h, EdgeColours);
    const Image image = Make(picture);
    ClearFrame(canvas());
    BlitImage(canvas(), image, 10, 20);
    SetDrawScale(canvas(), 2.0f, 2.0f);
    BlitImage(canvas(), image, 400, 300);
    SetDrawScale(canvas(), 1.0f, 1.0f);
    const PixelBuffer window = Window();
    EXPECT_EQ(
        CopyErrors(window, picture, [](int32_t i, int32_t j) { return std::pair(10 + i, 20 + j); }),
        0u);
    const int32_t right = 400 + 2 * c.w - 1, bottom = 300 + 2 * c.h - 1;
    EXPECT_EQ(At(window, 400, 300), At(picture, 0, 0));
    EXPECT_EQ(At(window, right, 300), At(picture, c.w - 1, 0));
    EXPECT_EQ(At(window, 400, bottom), At(picture, 0, c.h - 1));
    EXPECT_EQ(At(window, right, bottom), At(picture, c.w - 1, c.h - 1));
    if (c.w >= 3 && c.h >= 3) {
      size_t wrong = 0;
      for (int32_t x = 402; x <= right - 2; ++x) {
        wrong += !(At(window, x, 300) == Rgb{255, 0, 0});
        wrong += !(At(window, x, bottom) == Rgb{0, 0, 255});
      }
      // Rows 302 and bottom - 2 blend the red and blue rows in, as they should.
      for (int32_t y = 303; y <= bottom - 3; ++y) {
        wrong += !(At(window, 400, y) == Rgb{0, 255, 0});
        wrong += !(At(window, right, y) == Rgb{255, 255, 0});
      }
      EXPECT_EQ(wrong, 0u);
    }
    PixelSet expected = Box(10, 20, c.w, c.h);
    const PixelSet scaled = Box(400, 300, 2 * c.w, 2 * c.h);
    expected.insert(scaled.begin(), scaled.end());
    EXPECT_EQ(Inked(window), expected);
  }
}

// Stretched eight times, a black and a white pixel blend smoothly in between, and are
// themselves exactly at both ends, where the sample falls half a pixel beyond the picture.
TEST_F(ImageTest, ImagesAreSampledBilinearlyAndClampedAtTheEdges) {
  const Image image = Make(Filled(2, 1, [](int32_t x, int32_t, int32_t, int32_t) {
    return x == 0 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
  }));
  SetDrawScale(canvas(), 8.0f, 8.0f);  // magnified both ways, so the magnification filter acts
  BlitImage(canvas(), image, 100, 50);
  const PixelBuffer window = Window();
  int previous = -1;
  for (int32_t k = 0; k < 16; ++k) {
    const Rgb p = At(window, 100 + k, 50);
    const double u = (k + 0.5) / 8.0;  // picture coordinate of the pixel centre
    const double expected = 255.0 * std::min(std::max(u - 0.5, 0.0), 1.0);
    if (k < 4 || k >= 12) {
      EXPECT_EQ(p.r, static_cast<int>(expected)) << k;
    } else {
      EXPECT_NEAR(p.r, expected, 2.0) << k;
      EXPECT_GT(p.r, previous) << k;
    }
    previous = p.r;
  }
}

TEST_F(ImageTest, TintMultipliesThePictureAndAlphaFadesIt) {
  const Image white = Make(Filled(16, 16, [](int32_t, int32_t, int32_t, int32_t) {
    return Rgb{255, 255, 255};
  }));
  Color(canvas(), 150, 150, 255);
  BlitImage(canvas(), white, 0, 0);
  Color(canvas(), 255, 255, 255);
  Alpha(canvas(), 0.7f);
  BlitImage(canvas(), white, 100, 0);
  const PixelBuffer window = Window();
  size_t wrong = 0;
  for (const auto& [x, y] : Box(0, 0, 16, 16)) wrong += !(At(window, x, y) == Rgb{150, 150, 255});
  for (const auto& [x, y] : Box(100, 0, 16, 16)) wrong += !(At(window, x, y) == Rgb{178, 178, 178});
  EXPECT_EQ(wrong, 0u);
}

// The background: an 800 x 600 picture, handle at its centre, drawn at the window's centre at
// twice its size covers the whole window at any angle; turned 90 degrees clockwise its left
// half lies at the top.
TEST_F(ImageTest, DoubledCentredBackgroundCoversTheWindowAtAnyAngle) {
  Image image = Make(Filled(800, 600, [](int32_t x, int32_t, int32_t, int32_t) {
    return x < 400 ? Rgb{255, 0, 0} : Rgb{0, 255, 0};
  }));
  CentreImageHandle(image);
  EXPECT_EQ(image.handleX, 400.0f);
  EXPECT_EQ(image.handleY, 300.0f);
  SetDrawScale(canvas(), 2.0f, 2.0f);
  for (float angle : {0.0f, 90.0f, 37.3f, 225.1f}) {
    SCOPED_TRACE(angle);
    ClearFrame(canvas());
    SetDrawRotation(canvas(), angle);
    BlitImage(canvas(), image, 400, 300);
    const PixelBuffer window = Window();
    EXPECT_EQ(Inked(window).size(), static_cast<size_t>(kWindowWidth * kWindowHeight));
    if (angle == 0.0f) {
      EXPECT_EQ(At(window, 0, 300), (Rgb{255, 0, 0}));
      EXPECT_EQ(At(window, 799, 300), (Rgb{0, 255, 0}));
    }
    if (angle == 90.0f) {
      EXPECT_EQ(At(window, 400, 0), (Rgb{255, 0, 0}));
      EXPECT_EQ(At(window, 400, 599), (Rgb{0, 255, 0}));
    }
  }
}

// Halved to fit a small texture, the picture is still drawn over its full size, its halves
// where they belong.
TEST_F(ImageTest, PictureHalvedToFitIsStillDrawnOverItsFullSize) {
  const PixelBuffer picture = Filled(80, 30, [](int32_t x, int32_t, int32_t, int32_t) {
    return x < 40 ? Rgb{255, 0, 0} : Rgb{0, 255, 0};
  });
  for (int32_t limit : {64, 16, 4}) {
    SCOPED_TRACE(limit);
    canvas().LimitTextureSize(limit);
    const Image image = Make(picture);
    EXPECT_EQ(image.width, 80);
    EXPECT_EQ(image.height, 30);
    ClearFrame(canvas());
    BlitImage(canvas(), image, 100, 100);
    const PixelBuffer window = Window();
    EXPECT_EQ(Inked(window), Box(100, 100, 80, 30));
    const Rgb left = At(window, 102, 115), right = At(window, 177, 115);
    EXPECT_GT(left.r, left.g);
    EXPECT_GT(right.g, right.r);
    if (limit >= 16) {  // ten or more texels across: the outer columns keep their own colour
      EXPECT_EQ(left, (Rgb{255, 0, 0}));
      EXPECT_EQ(right, (Rgb{0, 255, 0}));
    }
  }
  canvas().LimitTextureSize(1);  // one texel: the whole picture in one colour
  const Image tiny = Make(picture);
  ClearFrame(canvas());
  BlitImage(canvas(), tiny, 100, 100);
  const PixelBuffer window = Window();
  EXPECT_EQ(Inked(window), Box(100, 100, 80, 30));
  EXPECT_EQ(At(window, 100, 100), At(window, 179, 129));
}

TEST_F(ImageTest, NoTextureAtAllIsTheRuntimeError) {
  canvas().LimitTextureSize(-1);
  try {
    Make(Pattern(1, 1));
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to calculate tex size");
  }
}

// A buffer shorter than its size says would be read past its end: refused before any texture is
// made, as the one failure the game does not handle, so main says it and ends with -1.
TEST_F(ImageTest, AShortBufferIsARuntimeErrorAndMakesNoTexture) {
  PixelBuffer pixels = Pattern(8, 8);
  pixels.rgba.resize(pixels.rgba.size() - 1);
  const GLuint next = [] {
    GLuint t = 0;
    glGenTextures(1, &t);
    glDeleteTextures(1, &t);
    return t;
  }();
  try {
    ImageFromPixels(canvas(), pixels);
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(std::string(e.what()),
              "ImageFromPixels: the buffer holds fewer bytes than width x height x 4");
  }
  EXPECT_FALSE(glIsTexture(next));
}

TEST_F(ImageTest, FreeImageDeletesTheTexture) {
  Image image = ImageFromPixels(canvas(), Pattern(8, 8));
  const GLuint texture = image.texture;
  ASSERT_TRUE(glIsTexture(texture));
  FreeImage(canvas(), image);
  EXPECT_EQ(image.texture, 0u);
  EXPECT_FALSE(glIsTexture(texture));
}

}  // namespace
