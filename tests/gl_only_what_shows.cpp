// Leaving out what cannot show changes no pixel: whole game frames drawn with the background cut
// to what the wall leaves open and opaque draws unblended, against the same frames drawn plainly,
// every byte compared; and the two pieces on their own (confined drawing, opaque draws).
// The comparison holds on llvmpipe, the driver the tests run on. Mesa's softpipe cannot pass it:
// it keeps 50 colour tiles in floats and rounds each to bytes when it is evicted or flushed, so a
// blend over a pixel not yet rounded comes out a step apart, and any change in which tiles are
// touched in which order (even one glFlush between two draws) moves a few blended pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "draw/helpers.h"
#include "objects/background.h"
#include "objects/bricks.h"
#include "tests/game_setups.h"
#include "tests/gl_fixture.h"
#include "tests/table.h"
#include "tools/headless_game.h"

namespace {

using gltest::Rgb;

// Keeps the bricks for which `keep` holds, in their order; `change` may strike or age them first.
void ReworkWall(Game& g, const std::function<bool(int32_t column, int32_t row)>& keep,
                const std::function<void(TBrick&, int32_t column, int32_t row)>& change) {
  BrickList rest;
  for (int32_t i = 0; i < g.bricks.Count(); ++i) {
    TBrick brick = g.bricks.At(i);
    const int32_t column = (brick.hit ? brick.x - 40 : brick.x) / 80;
    const int32_t row = (brick.hit ? brick.y - 15 : brick.y) / 30;
    if (!keep(column, row)) continue;
    change(brick, column, row);
    rest.Append(brick);
  }
  g.bricks = std::move(rest);
}

// Struck as the ball strikes, then `frames` of its own updates into its spin and fade, drawn on a
// dark canvas, which draws nothing (fewer than 51 frames, so it is never taken out of a list).
void StrikeAndAge(TBrick& brick, int32_t frames) {
  if (brick.hit) return;
  brick.hit = 1, brick.x += 40, brick.y += 15;
  Canvas dark(CanvasKind::kDark, kScreenWidth, kScreenHeight);
  Image noPicture;
  BrickList noList;
  for (int32_t i = 0; i < frames; ++i) brick.Update(dark, noPicture, noList);
}

// Holes all over, at the window's edges too, and bricks at every stage of their spin.
void HolesAndSpinningBricks(Game& g) {
  ReworkWall(
      g, [](int32_t c, int32_t r) { return (c * 3 + r * 5) % 7 != 1; },
      [](TBrick& b, int32_t c, int32_t r) {
        if ((c * 7 + r * 3) % 5 == 0) StrikeAndAge(b, (c * 13 + r * 7) % 50);
      });
}

struct Scenario {
  const char* name;
  std::vector<KeyEvent> keys;
  std::map<int32_t, std::function<void(Game&)>> before;  // run before the frame of that number
  std::vector<int32_t> compared;                         // frames read back as presented
};
void PrintTo(const Scenario& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

const KeyEvent kLaunch{1, 3, EventKind::kDown, 13};

std::vector<Scenario> Scenarios() {
  const auto angle = [](float degrees) { return [degrees](Game& g) { g.bg.angle = degrees; }; };
  return {
      {"level 1 from its first frame", {}, {}, {1, 2, 3}},
      {"holes and spinning bricks, the ball in play",
       {kLaunch},
       {{1, HolesAndSpinningBricks},
        {12,
         [](Game& g) {
           ReworkWall(
               g, [](int32_t c, int32_t) { return c != 4; }, [](TBrick&, int32_t, int32_t) {});
         }}},
       {1, 2, 11, 12, 30}},
      {"a level-8 wall: struck by the waiting ball at once, then with its hole",
       {},
       {{1, [](Game& g) { setups::WallOfLevel(g, 8); }}, {40, angle(33.3f)}},
       {1, 2, 3, 40, 60}},
      {"a level-9 wall past the bottom edge, with holes",
       {},
       {{1,
         [](Game& g) {
           setups::WallOfLevel(g, 9);
           HolesAndSpinningBricks(g);
         }}},
       {1, 5}},
      {"the background at many angles over a wall with holes",
       {},
       {{1, HolesAndSpinningBricks},
        {2, angle(45.0f)},
        {3, angle(89.95f)},
        {4, angle(180.0f)},
        {5, angle(303.3f)},
        {6, angle(1163.9f)},
        {7, angle(-17.0f)},
        {8, angle(2097152.0f)}},
       {1, 2, 3, 4, 5, 6, 7, 8}},
      // The last brick fades in frames 2 to 52 and leaves in 52, which advances the level; the
      // new wall is first drawn in 53.
      {"the frame of a level advance and the new wall's first frames",
       {},
       {{2, setups::LeaveOneFadingBrick}},
       {2, 51, 52, 53, 54}},
      {"a level-5 wall whose first frame strikes the brick above the waiting ball",
       {},
       {{2,
         [](Game& g) {
           setups::LeaveOneFadingBrick(g);
           g.level = 4;
         }}},
       {52, 53, 54, 60}},
  };
}

// The game's pictures made again on this canvas, drawn the way the canvas now draws.
void RemakePictures(Game& g, Canvas& canvas) {
  FreeImage(canvas, g.brickImage);
  FreeImage(canvas, g.bgImage);
  g.brickImage = MakeBrickImage(canvas);
  g.bgImage = MakeBackgroundImage(canvas);
}

std::map<int32_t, PixelBuffer> Render(const Scenario& s, Canvas::Fill fill) {
  std::map<int32_t, PixelBuffer> shown;
  HeadlessGame* running = nullptr;
  HeadlessGame replay(s.keys, CanvasKind::kLive, [&](int32_t frame) {
    if (std::find(s.compared.begin(), s.compared.end(), frame) != s.compared.end())
      shown[frame] = GrabBackBuffer(*running->canvas, 0, 0, 800, 600);
  });
  running = &replay;
  if (fill == Canvas::Fill::kEverything) {
    // From the start-up pictures on, the whole run is drawn plainly.
    replay.canvas->SetFill(fill);
    RemakePictures(replay.game, *replay.canvas);
  }
  const int32_t last = *std::max_element(s.compared.begin(), s.compared.end());
  while (replay.frame() < last) {
    const auto setup = s.before.find(replay.frame() + 1);
    if (setup != s.before.end()) setup->second(replay.game);
    if (replay.Step() != FrameEnd::kGoOn) break;
  }
  return shown;
}

// The differing pixels, at most a few of them named.
std::string Differences(const PixelBuffer& a, const PixelBuffer& b) {
  std::string named;
  int32_t count = 0;
  for (int32_t y = 0; y < a.height; ++y)
    for (int32_t x = 0; x < a.width; ++x) {
      const size_t at = (static_cast<size_t>(y) * a.width + x) * 4;
      if (std::equal(&a.rgba[at], &a.rgba[at] + 4, &b.rgba[at])) continue;
      if (count++ < 4) {
        std::ostringstream one;
        one << " (" << x << "," << y << ") " << gltest::PixelAt(a, x, y) << " not "
            << gltest::PixelAt(b, x, y);
        named += one.str();
      }
    }
  return std::to_string(count) + " pixels differ:" + named;
}

class OnlyWhatShows : public ::testing::TestWithParam<Scenario> {};

TEST_P(OnlyWhatShows, SameBytesAsDrawnPlainly) {
  const Scenario& s = GetParam();
  const std::map<int32_t, PixelBuffer> saved = Render(s, Canvas::Fill::kOnlyWhatShows);
  const std::map<int32_t, PixelBuffer> plain = Render(s, Canvas::Fill::kEverything);
  for (int32_t frame : s.compared) {
    ASSERT_TRUE(saved.count(frame) && plain.count(frame))
        << "frame " << frame << " was not presented";
    const PixelBuffer& a = saved.at(frame);
    const PixelBuffer& b = plain.at(frame);
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    EXPECT_TRUE(a.rgba == b.rgba) << "frame " << frame << ": " << Differences(a, b);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OnlyWhatShows, ::testing::ValuesIn(Scenarios()), tables::RowName());

class OnlyWhatShowsParts : public gltest::GlTest {};

// Confined drawing hits exactly the pixels of its areas, at the window's edges too.
TEST_F(OnlyWhatShowsParts, DrawWithinConfinesToWholePixels) {
  const std::vector<PixelRect> areas{
      {0, 0, 3, 2}, {10, 20, 5, 3}, {797, 598, 3, 2}, {400, 300, 1, 1}, {50, 50, 0, 4}};
  int runs = 0;
  DrawWithin(canvas(), areas, [&] {
    ++runs;
    FillRect(canvas(), -10.0f, -10.0f, 820.0f, 620.0f);
  });
  EXPECT_EQ(runs, 4);  // not for the area without a pixel
  gltest::PixelSet expected;
  for (const PixelRect& r : areas) {
    const gltest::PixelSet box = Box(r.x, r.y, r.w, r.h);
    expected.insert(box.begin(), box.end());
  }
  EXPECT_EQ(Inked(Window()), expected);
  // And nothing drawn afterwards is confined.
  FillRect(canvas(), 0.0f, 0.0f, 800.0f, 600.0f);
  EXPECT_EQ(Inked(Window()).size(), 800u * 600u);
}

// Blending is left out only where nothing could show through, so every draw keeps its pixels.
TEST_F(OnlyWhatShowsParts, OnlyFullyOpaqueDrawsHideWhatIsBeneath) {
  const PixelBuffer solid = Pattern(4, 4);  // pixel (0, 0) is (40, 40, 40)
  PixelBuffer seeThrough = solid;
  seeThrough.rgba[3] = 0;  // ... and here transparent
  Image solidImage = ImageFromPixels(canvas(), solid);
  Image seeThroughImage = ImageFromPixels(canvas(), seeThrough);
  ASSERT_TRUE(solidImage.opaque);
  ASSERT_FALSE(seeThroughImage.opaque);
  struct Case {
    const char* name;
    const Image* image;  // null: a white rectangle
    float alpha;
    Rgb want;   // over blue (0, 0, 255)
    int slack;  // drivers round blends a step either way
  };
  const Case cases[] = {{"opaque image at alpha 1", &solidImage, 1.0f, {40, 40, 40}, 0},
                        {"opaque image at alpha 0.99", &solidImage, 0.99f, {40, 40, 42}, 1},
                        {"transparent pixel at alpha 1", &seeThroughImage, 1.0f, {0, 0, 255}, 0},
                        {"rectangle at alpha 1", nullptr, 1.0f, {255, 255, 255}, 0},
                        {"rectangle at alpha 0.5", nullptr, 0.5f, {127, 127, 255}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<Canvas::Fill, Rgb> drawn;
    for (Canvas::Fill fill : {Canvas::Fill::kOnlyWhatShows, Canvas::Fill::kEverything}) {
      canvas().SetFill(fill);
      ResetDrawState(canvas());
      Color(canvas(), 0, 0, 255);
      FillRect(canvas(), 0.0f, 0.0f, 4.0f, 4.0f);
      Color(canvas(), 255, 255, 255);
      Alpha(canvas(), c.alpha);
      if (c.image != nullptr)
        BlitImage(canvas(), *c.image, 0.0f, 0.0f);
      else
        FillRect(canvas(), 0.0f, 0.0f, 4.0f, 4.0f);
      drawn[fill] = At(Window(), 0, 0);
    }
    const Rgb saved = drawn[Canvas::Fill::kOnlyWhatShows];
    EXPECT_EQ(saved, drawn[Canvas::Fill::kEverything]);
    EXPECT_NEAR(saved.r, c.want.r, c.slack) << saved;
    EXPECT_NEAR(saved.g, c.want.g, c.slack) << saved;
    EXPECT_NEAR(saved.b, c.want.b, c.slack) << saved;
  }
  FreeImage(canvas(), solidImage);
  FreeImage(canvas(), seeThroughImage);
}

}  // namespace
