// What the pixel tests share: one headless 800 x 600 OpenGL context for the whole test program,
// a fresh live canvas per test on a black back buffer in the reset drawing state, and small
// readers of the result. Pixels come back through GrabBackBuffer unless a test says otherwise.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "draw/draw.h"
#include "draw/helpers.h"
#include "tools/headless_gl.h"

namespace gltest {

constexpr int32_t kWindowWidth = 800;
constexpr int32_t kWindowHeight = 600;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

using PixelSet = std::set<std::pair<int32_t, int32_t>>;

inline Rgb PixelAt(const PixelBuffer& p, int32_t x, int32_t y) {
  const uint8_t* q = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
  return {q[0], q[1], q[2]};
}

class GlTest : public ::testing::Test {
 protected:
  static HeadlessGl* Context() {
    static std::string error;
    static std::unique_ptr<HeadlessGl> gl = HeadlessGl::Create(kWindowWidth, kWindowHeight, error);
    if (gl == nullptr) ADD_FAILURE() << error;
    return gl.get();
  }

  void SetUp() override {
    HeadlessGl* gl = Context();
    ASSERT_NE(gl, nullptr);
    ASSERT_TRUE(gl->MakeCurrent());
    canvas_ = std::make_unique<Canvas>(CanvasKind::kLive, kWindowWidth, kWindowHeight);
    ClearFrame(*canvas_);
    ResetDrawState(*canvas_);  // white, opaque, untransformed, BlendAlpha
  }
  void TearDown() override { canvas_.reset(); }

  Canvas& canvas() { return *canvas_; }

  PixelBuffer Window() { return GrabBackBuffer(*canvas_, 0, 0, kWindowWidth, kWindowHeight); }

  static Rgb At(const PixelBuffer& p, int32_t x, int32_t y) { return PixelAt(p, x, y); }

  // Every pixel that is not black.
  static PixelSet Inked(const PixelBuffer& p) {
    PixelSet set;
    for (int32_t y = 0; y < p.height; ++y)
      for (int32_t x = 0; x < p.width; ++x)
        if (!(At(p, x, y) == Rgb{0, 0, 0})) set.insert({x, y});
    return set;
  }

  static PixelSet Box(int32_t x, int32_t y, int32_t w, int32_t h) {
    PixelSet set;
    for (int32_t j = y; j < y + h; ++j)
      for (int32_t i = x; i < x + w; ++i) set.insert({i, j});
    return set;
  }

  // A picture whose every pixel differs from its neighbours, so a shift or a blend shows.
  static PixelBuffer Pattern(int32_t w, int32_t h) {
    PixelBuffer p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        uint8_t* q = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
        q[0] = static_cast<uint8_t>(40 + (x * 37 + y * 11) % 200);
        q[1] = static_cast<uint8_t>(40 + (y * 53 + x * 7) % 200);
        q[2] = static_cast<uint8_t>(40 + (x * y * 13 + x + 3 * y) % 200);
        q[3] = 255;
      }
    }
    return p;
  }

 private:
  std::unique_ptr<Canvas> canvas_;
};

// A test that draws onto a drawable of its own, larger than the window: that one goes first, and
// the fixture's context is current again afterwards.
class LargeDrawableTest : public GlTest {
 protected:
  void TearDown() override {
    large_.reset();
    ASSERT_TRUE(Context()->MakeCurrent());
    GlTest::TearDown();
  }
  std::unique_ptr<HeadlessGl> large_;
};

}  // namespace gltest
