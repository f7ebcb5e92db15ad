// The dark canvas the replay tool runs on: the same state and image sizes as a live one, and not
// one GL call (a GL context is current here, so any call would show in its state or pixels).
#include <GL/gl.h>

#include <cmath>
#include <string>

#include "draw/runtime_error.h"
#include "tests/gl_fixture.h"

namespace {

using namespace gltest;

class DarkCanvasTest : public GlTest {};

struct GlSnapshot {
  std::vector<uint8_t> pixels;
  GLfloat colour[4], clear[4];
  GLint texture, textureEnv;
  GLboolean blend, alphaTest, texturing;
  bool operator==(const GlSnapshot& o) const {
    return pixels == o.pixels && std::equal(colour, colour + 4, o.colour) &&
           std::equal(clear, clear + 4, o.clear) && texture == o.texture &&
           textureEnv == o.textureEnv && blend == o.blend && alphaTest == o.alphaTest &&
           texturing == o.texturing;
  }
};

GlSnapshot Snapshot() {
  GlSnapshot s{};
  s.pixels.resize(static_cast<size_t>(kWindowWidth) * kWindowHeight * 4);
  glReadPixels(0, 0, kWindowWidth, kWindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, s.pixels.data());
  glGetFloatv(GL_CURRENT_COLOR, s.colour);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clear);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &s.textureEnv);
  s.blend = glIsEnabled(GL_BLEND);
  s.alphaTest = glIsEnabled(GL_ALPHA_TEST);
  s.texturing = glIsEnabled(GL_TEXTURE_2D);
  return s;
}

TEST_F(DarkCanvasTest, DrawsNothingAndTouchesNoGlState) {
  // Odd values in every piece of state the layer sets, and a magenta frame.
  Color(canvas(), 255, 0, 255);
  FillRect(canvas(), 0, 0, kWindowWidth, kWindowHeight);
  glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
  glColor4ub(1, 2, 3, 4);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glDisable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  const GlSnapshot before = Snapshot();
  {
    Canvas dark(CanvasKind::kDark, kWindowWidth, kWindowHeight);
    ClearFrame(dark);
    ResetDrawState(dark);
    Color(dark, 10, 20, 30);
    FillRect(dark, 0, 0, 100, 100);
    FillOval(dark, 0, 0, 100, 100);
    Line(dark, 0, 0, 799, 599);
    PrintText(dark, "Score: 0", 20, 545);
    Image image = ImageFromPixels(dark, Pattern(80, 30));
    BlitImage(dark, image, 0, 0);
    GrabBackBuffer(dark, 0, 0, 80, 30);
    FreeImage(dark, image);
  }
  EXPECT_TRUE(Snapshot() == before);
}

TEST_F(DarkCanvasTest, ImagesKeepTheirSizesAndGrabsTheirShape) {
  Canvas dark(CanvasKind::kDark, kWindowWidth, kWindowHeight);
  Image image = ImageFromPixels(dark, Pattern(80, 30));
  EXPECT_EQ(image.width, 80);
  EXPECT_EQ(image.height, 30);
  EXPECT_EQ(image.texture, 0u);
  CentreImageHandle(image);
  EXPECT_EQ(image.handleX, 40.0f);
  EXPECT_EQ(image.handleY, 15.0f);
  const PixelBuffer grabbed = GrabBackBuffer(dark, 0, 0, 800, 600);
  EXPECT_EQ(grabbed.width, 800);
  EXPECT_EQ(grabbed.height, 600);
  EXPECT_EQ(grabbed.rgba, std::vector<uint8_t>(800u * 600u * 4u, 0));
}

TEST_F(DarkCanvasTest, NoTextureAtAllIsTheSameRuntimeError) {
  Canvas dark(CanvasKind::kDark, kWindowWidth, kWindowHeight);
  dark.LimitTextureSize(-1);
  try {
    ImageFromPixels(dark, Pattern(2, 2));
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to calculate tex size");
  }
  dark.LimitTextureSize(1);  // a 1 x 1 texture is still a texture
  EXPECT_EQ(ImageFromPixels(dark, Pattern(80, 30)).width, 80);
}

// The transform after any sequence of settings equals the one worked out from scratch for the
// final rotation and scale: the cached sine and cosine must never go stale.
TEST_F(DarkCanvasTest, TransformFollowsTheLastRotationAndScale) {
  struct Step {
    bool rotation;
    float a, b;
  };
  const std::vector<std::vector<Step>> sequences = {
      {{true, 30, 0}, {false, 2, 3}, {true, 30, 0}},
      {{true, 30, 0}, {false, 2, 3}, {true, 45, 0}, {false, 1, 1}},
      {{true, 90, 0}, {true, 0, 0}},
      {{false, 2, 2}, {true, 0.1f, 0}, {true, 0.2f, 0}, {true, 0.1f, 0}},
      {{true, -0.0f, 0}, {false, -1, 4}},
      {{true, 1163.9f, 0}, {false, 2, 2}, {true, 1163.9f, 0}}};
  for (const auto& steps : sequences) {
    Canvas dark(CanvasKind::kDark, kWindowWidth, kWindowHeight);
    for (const Step& s : steps) {
      if (s.rotation)
        SetDrawRotation(dark, s.a);
      else
        SetDrawScale(dark, s.a, s.b);
    }
    const DrawState& got = dark.state;
    const double radians = static_cast<double>(got.rotation) * std::acos(-1.0) / 180.0;
    const float sine = static_cast<float>(std::sin(radians));
    const float cosine = static_cast<float>(std::cos(radians));
    SCOPED_TRACE(testing::Message() << got.rotation << " " << got.scaleX << "," << got.scaleY);
    EXPECT_EQ(got.ix, cosine * got.scaleX);
    EXPECT_EQ(got.iy, -sine * got.scaleY);
    EXPECT_EQ(got.jx, sine * got.scaleX);
    EXPECT_EQ(got.jy, cosine * got.scaleY);
  }
}

}  // namespace
