// The game's own pictures on real OpenGL (headless): the brick, the background and whole frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/game.h"
#include "app/platform/platform.h"
#include "app/window.h"
#include "draw/helpers.h"
#include "objects/background.h"
#include "objects/bricks.h"
#include "tests/gl_fixture.h"
#include "tests/game_setups.h"
#include "tools/headless_game.h"

namespace {

using gltest::Rgb;

// The pictures are drawn by the game's own start-up code onto the shared headless context.
class Pictures : public gltest::GlTest {};

Rgb At(const PixelBuffer& p, int x, int y) {
  return gltest::PixelAt(p, x, y);
}

Rgb ExpectedBrickPixel(int x, int y) {
  const Rgb white{255, 255, 255}, light{200, 200, 200}, dark{50, 50, 50};
  if (y == 29 || x == 79) return dark;  // the shadow is drawn last
  if (y == 0 || x == 0) return white;
  return light;
}

TEST_F(Pictures, BrickPixelByPixelAndItsImageDrawsTheSame) {
  Image brick = MakeBrickImage(canvas());
  EXPECT_EQ(brick.width, 80);
  EXPECT_EQ(brick.height, 30);
  const PixelBuffer drawn = GrabBackBuffer(canvas(), 0, 0, 80, 30);
  int wrong = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x)
      if (!(At(drawn, x, y) == ExpectedBrickPixel(x, y)) && wrong++ < 5)
        ADD_FAILURE() << "picture (" << x << "," << y << ") is " << At(drawn, x, y);
  // The image, drawn untinted elsewhere, reproduces every pixel; nothing bleeds in at its edges.
  ClearFrame(canvas());
  ResetDrawState(canvas());
  BlitImage(canvas(), brick, 300.0f, 200.0f);
  const PixelBuffer blit = GrabBackBuffer(canvas(), 299, 199, 82, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 82; ++x) {
      const bool inside = x >= 1 && x <= 80 && y >= 1 && y <= 30;
      const Rgb want = inside ? ExpectedBrickPixel(x - 1, y - 1) : Rgb{0, 0, 0};
      if (!(At(blit, x, y) == want) && wrong++ < 10)
        ADD_FAILURE() << "blit (" << x - 1 << "," << y - 1 << ") is " << At(blit, x, y) << " not "
                      << want;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(Pictures, BackgroundSquaresAndTheirTint) {
  Image bg = MakeBackgroundImage(canvas());
  EXPECT_EQ(bg.handleX, 400.0f);
  EXPECT_EQ(bg.handleY, 300.0f);
  const PixelBuffer picture = GrabBackBuffer(canvas(), 0, 0, 800, 600);
  struct Square {
    int x, y;
    Rgb colour;
  };
  const Rgb grey{150, 150, 150}, white{255, 255, 255};
  for (const Square& s : {Square{0, 0, grey},
                          {79, 79, grey},
                          {80, 0, white},
                          {0, 80, white},
                          {799, 599, grey},
                          {720, 599, grey},
                          {719, 599, white},
                          {400, 300, grey},
                          {399, 300, white}})
    EXPECT_EQ(At(picture, s.x, s.y), s.colour) << s.x << "," << s.y;

  // Drawn as the frame draws it: tinted blue, twice the size, about the window's centre.
  ClearFrame(canvas());
  ResetDrawState(canvas());
  TBG turning;
  turning.Update();
  turning.Draw(canvas(), bg);
  const PixelBuffer frame = GrabBackBuffer(canvas(), 0, 0, 800, 600);
  EXPECT_EQ(At(frame, 440, 380), (Rgb{150, 150, 255}));  // picture (420, 340): a white square
  const Rgb shaded = At(frame, 360, 380);                // picture (380, 340): a grey one
  EXPECT_NEAR(shaded.r, 88, 1);
  EXPECT_NEAR(shaded.g, 88, 1);
  EXPECT_EQ(shaded.b, 150);
}

TEST_F(Pictures, BackgroundCoversTheWindowAtEveryAngle) {
  Image bg = MakeBackgroundImage(canvas());
  TBG turning;
  for (float angle = 0.0f; angle < 360.0f; angle += 7.5f) {
    turning.angle = angle;
    ClearFrame(canvas());
    ResetDrawState(canvas());
    turning.Draw(canvas(), bg);
    const PixelBuffer frame = GrabBackBuffer(canvas(), 0, 0, 800, 600);
    int black = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) black += At(frame, x, y) == Rgb{0, 0, 0};
    EXPECT_EQ(black, 0) << "at " << angle << " degrees";
  }
}

// A frame as the player sees it, read back at its PresentFrame.
PixelBuffer FrameAt(int32_t frame, std::vector<KeyEvent> events = {}) {
  PixelBuffer shown;
  HeadlessGame* running = nullptr;
  HeadlessGame replay(std::move(events), CanvasKind::kLive, [&](int32_t f) {
    if (f == frame) shown = GrabBackBuffer(*running->canvas, 0, 0, 800, 600);
  });
  running = &replay;
  replay.Run(frame);
  return shown;
}

TEST(Frames, FirstFrameShowsWallBatBallPromptAndPanel) {
  const PixelBuffer f = FrameAt(1);
  ASSERT_EQ(f.width, 800);
  // The top-left brick, tinted (102, 166, 255): its light grey body 200 * tint / 255.
  const Rgb body = At(f, 40, 15);
  EXPECT_NEAR(body.r, 200 * 102 / 255, 1);
  EXPECT_NEAR(body.g, 200 * 166 / 255, 1);
  EXPECT_NEAR(body.b, 200, 1);
  const Rgb shadow = At(f, 79, 15);  // its shadow, tinted
  EXPECT_NEAR(shadow.r, 50 * 102 / 255, 1);
  EXPECT_NEAR(shadow.g, 50 * 166 / 255, 1);
  EXPECT_NEAR(shadow.b, 50, 1);
  EXPECT_EQ(At(f, 400, 590), (Rgb{255, 255, 255}));  // the bat
  EXPECT_EQ(At(f, 390, 410), (Rgb{255, 255, 255}));  // the waiting ball
  int promptInk = 0, panelInk = 0;
  for (int y = 450; y < 466; ++y)
    for (int x = 320; x < 320 + 8 * 20; ++x) promptInk += At(f, x, y) == Rgb{255, 255, 255};
  for (int y = 545; y < 581; ++y)
    for (int x = 20; x < 84; ++x) panelInk += At(f, x, y) == Rgb{255, 255, 255};
  EXPECT_GT(promptInk, 100);
  EXPECT_GT(panelInk, 100);
  // The panel darkens what lies under it to 30 %; outside its text nothing there is bright.
  const Rgb panel = At(f, 125, 540);
  EXPECT_LE(panel.b, 255 - 178 + 1);
  EXPECT_GT(panel.b, 0);
  for (int y = 0; y < 600; y += 3)
    for (int x = 0; x < 800; x += 3) ASSERT_FALSE(At(f, x, y) == (Rgb{0, 0, 0})) << x << "," << y;
}

}  // namespace

namespace {

// Frames read back at their PresentFrame (frame 0: the two swaps of the freshly opened window).
class ShownFrames {
 public:
  explicit ShownFrames(std::vector<int32_t> wanted) : wanted_(std::move(wanted)) {}
  std::function<void(int32_t)> Grabber(HeadlessGame*& replay) {
    return [this, &replay](int32_t frame) {
      if (std::find(wanted_.begin(), wanted_.end(), frame) != wanted_.end())
        shown[frame].push_back(GrabBackBuffer(*replay->canvas, 0, 0, 800, 600));
    };
  }
  std::map<int32_t, std::vector<PixelBuffer>> shown;

 private:
  std::vector<int32_t> wanted_;
};

bool AllBlack(const PixelBuffer& p) {
  for (size_t i = 0; i < p.rgba.size(); i += 4)
    if (p.rgba[i] != 0 || p.rgba[i + 1] != 0 || p.rgba[i + 2] != 0) return false;
  return true;
}

TEST(Frames, FreshlyOpenedWindowShowsBlackInBothBuffers) {
  std::vector<PixelBuffer> shown;
  Canvas* canvas = nullptr;
  virtual_platform::Settings settings;
  settings.offscreenGl = true;
  settings.onSwap = [&](int32_t) { shown.push_back(GrabBackBuffer(*canvas, 0, 0, 800, 600)); };
  virtual_platform::Reset(std::move(settings));
  {
    Window window;
    window.OpenWindow(800, 600, 60);
    Canvas live(CanvasKind::kLive, 800, 600);
    canvas = &live;
    FillRect(live, 0.0f, 0.0f, 800.0f, 600.0f);  // whatever the buffer held before
    window.ShowBlack(live);
  }
  platform::Shutdown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(AllBlack(shown[0]));
  EXPECT_TRUE(AllBlack(shown[1]));
}

TEST(Frames, NewWallIsDrawnFromTheFrameAfterTheLevelAdvance) {
  ShownFrames frames({52, 53});
  HeadlessGame* running = nullptr;
  HeadlessGame replay({}, CanvasKind::kLive, frames.Grabber(running));
  running = &replay;
  replay.Step();
  // The last brick, struck in frame 1: it fades in frames 2 to 52 and leaves in frame 52.
  Game& g = replay.game;
  setups::LeaveOneFadingBrick(g);
  replay.Run(53);
  ASSERT_EQ(g.level, 2);
  ASSERT_EQ(frames.shown[52].size(), 1u);
  ASSERT_EQ(frames.shown[53].size(), 1u);
  // The right-hand shadow of the top-left brick, tinted: dark, where the background is light.
  const Rgb before = At(frames.shown[52][0], 79, 15);
  const Rgb after = At(frames.shown[53][0], 79, 15);
  EXPECT_GE(before.b, 140) << before;
  EXPECT_LE(after.b, 52) << after;
  EXPECT_LE(after.r, 25) << after;
}

}  // namespace
