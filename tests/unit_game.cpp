// Whole games on the virtual platform: scripted keys, the real start-up and frame loop, nothing
// drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/recording/state_line.h"
#include "draw/runtime_error.h"
#include "tests/game_setups.h"
#include "tests/table.h"
#include "tools/headless_game.h"

namespace {

KeyEvent Down(int32_t frame, int32_t query, int32_t code) {
  return {frame, query, EventKind::kDown, code};
}
KeyEvent Up(int32_t frame, int32_t query, int32_t code) {
  return {frame, query, EventKind::kUp, code};
}
KeyEvent Deactivate(int32_t frame, int32_t query) {
  return {frame, query, EventKind::kDeactivate, 0};
}

// Enter pressed before the frame's Enter query and let go in the next frame.
void PressEnter(std::vector<KeyEvent>& events, int32_t frame) {
  events.push_back(Down(frame, 3, kKeyEnter));
  events.push_back(Up(frame + 1, 1, kKeyEnter));
}

TEST(Game, FirstFrameHasTheStartingState) {
  HeadlessGame replay({});
  EXPECT_EQ(replay.Step(), FrameEnd::kGoOn);
  const Game& g = replay.game;
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(g.level, 1);
  EXPECT_EQ(g.lives, 3);
  EXPECT_EQ(g.bricks.Count(), 70);
  EXPECT_EQ(g.bat.x, 345.0f);
  EXPECT_EQ(g.ball.x, 380.0f);
  EXPECT_EQ(g.ball.y, 400.0f);
  EXPECT_EQ(g.ball.launched, 0);
  EXPECT_EQ(g.bg.angle, 0.1f);  // Update runs before the first Draw
  // Column 0 of the first wall, top down, has the same tints on every run.
  EXPECT_EQ(g.bricks.At(0).r, 102);
  EXPECT_EQ(g.bricks.At(0).g, 166);
  EXPECT_EQ(g.bricks.At(1).r, 111);
  EXPECT_EQ(g.bricks.At(1).g, 164);
  // Two swaps to show the opened window black, one for the frame.
  EXPECT_EQ(virtual_platform::SwapCount(), 3);
}

TEST(Game, FirstBounceAfter23Moves) {
  std::vector<KeyEvent> events;
  PressEnter(events, 1);
  HeadlessGame replay(events);
  replay.Step();
  EXPECT_EQ(replay.game.ball.launched, 1);
  EXPECT_EQ(replay.game.ball.y, 400.0f);  // launched after this frame's move
  replay.Run(23);
  EXPECT_EQ(replay.game.ball.y, 554.0f);
  EXPECT_EQ(replay.game.ball.dy, 7.0f);
  replay.Step();
  EXPECT_EQ(replay.game.ball.y, 561.0f);
  EXPECT_EQ(replay.game.ball.dx, -0.71428573f);
  EXPECT_EQ(replay.game.ball.dy, -7.0f);
}

// How far the bat goes and where it stops at the edges is the bat's own rule (unit_rules.cpp);
// here the arrows reach it through the game's key queries.
struct ArrowCase {
  const char* name;
  std::vector<KeyEvent> events;
  int32_t frame;
  float batX;  // after that frame
};
void PrintTo(const ArrowCase& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

const std::vector<ArrowCase> kArrowCases = {
    {"right held, 3 frames", {Down(1, 1, kKeyRight)}, 3, 345.0f + 3 * 7.0f},
    // Left goes down between the frame's Right and Left queries: seen by the Left query already.
    {"left pressed after the right query", {Down(3, 2, kKeyLeft)}, 3, 338.0f},
    {"left pressed after the left query", {Down(3, 3, kKeyLeft)}, 3, 345.0f},
    {"released by a switch of programs",
     {Down(1, 1, kKeyLeft), Deactivate(5, 1)},
     20,
     345.0f - 4 * 7.0f},
};

class GameArrowKeys : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(GameArrowKeys, ReachTheBatThroughTheFramesQueries) {
  const ArrowCase& c = GetParam();
  HeadlessGame replay(c.events);
  replay.Run(c.frame);
  EXPECT_EQ(replay.game.bat.x, c.batX);
}

INSTANTIATE_TEST_SUITE_P(Table, GameArrowKeys, ::testing::ValuesIn(kArrowCases), tables::RowName());

TEST(Game, PacesSixtyFramesToTheSecond) {
  HeadlessGame replay({});
  const uint32_t start = virtual_platform::Clock();
  replay.Run(600);
  EXPECT_EQ(virtual_platform::Clock() - start, 10000u);
}

struct EscapeCase {
  const char* name;
  std::vector<KeyEvent> events;
  int32_t endsAt;  // 0: still running after frame 10
};
void PrintTo(const EscapeCase& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

const std::vector<EscapeCase> kEscapeCases = {
    {"before the bat's query", {Down(5, 1, kKeyEscape)}, 5},
    {"just before the end-of-frame query", {Down(5, 4, kKeyEscape)}, 5},
    {"pressed three times in one frame",
     {Down(5, 1, kKeyEscape), Up(5, 1, kKeyEscape), Down(5, 2, kKeyEscape), Up(5, 2, kKeyEscape),
      Down(5, 3, kKeyEscape)},
     5},
    {"held down, then auto-repeats",
     {Down(5, 1, kKeyEscape), {6, 1, EventKind::kRepeat, kKeyEscape}},
     5},
    {"forgotten by a switch to another program", {Down(5, 1, kKeyEscape), Deactivate(5, 2)}, 0},
    {"code outside 1..255", {Down(5, 1, 27 + 256)}, 0},
};

class GameEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(GameEscape, EndsTheFrameItIsSeenIn) {
  const EscapeCase& c = GetParam();
  HeadlessGame replay(c.events);
  FrameEnd end = replay.Run(10);
  if (c.endsAt == 0) {
    EXPECT_EQ(end, FrameEnd::kGoOn);
    EXPECT_EQ(replay.frame(), 10);
  } else {
    EXPECT_EQ(end, FrameEnd::kEscape);
    EXPECT_EQ(replay.frame(), c.endsAt);
    EXPECT_EQ(virtual_platform::SwapCount(), 2 + c.endsAt);  // the frame was presented
  }
}

INSTANTIATE_TEST_SUITE_P(Table, GameEscape, ::testing::ValuesIn(kEscapeCases), tables::RowName());

TEST(Game, FourBallsThenTheEndThreeSecondsLater) {
  // The bat is held off to the left, so each launched ball falls past it: launched in frame L,
  // it moves from L + 1 and its top passes 600 after 29 moves (400 + 7 * 29 = 603).
  std::vector<KeyEvent> events = {Down(1, 2, kKeyLeft)};
  for (int32_t launch : {1, 31, 61, 91}) PressEnter(events, launch);
  HeadlessGame replay(events);
  struct Expect {
    int32_t frame, lives;
  };
  for (const Expect& e : std::vector<Expect>{{29, 3}, {30, 2}, {59, 2}, {60, 1}, {90, 0}}) {
    replay.Run(e.frame);
    EXPECT_EQ(replay.game.lives, e.lives) << e.frame;
  }
  // A lost ball is replaced at once by a waiting one; the bat stays.
  EXPECT_EQ(replay.game.ball.launched, 0);
  EXPECT_EQ(replay.game.ball.y, 400.0f);
  EXPECT_EQ(replay.game.bat.x, 0.0f);
  replay.Run(119);
  const uint32_t lastPresent = virtual_platform::Clock();
  const int32_t swaps = virtual_platform::SwapCount();
  EXPECT_EQ(replay.Step(), FrameEnd::kLastBallLost);
  EXPECT_EQ(replay.frame(), 120);
  EXPECT_EQ(replay.game.lives, -1);
  EXPECT_EQ(virtual_platform::SwapCount(), swaps);  // the last frame is not presented
  EXPECT_EQ(virtual_platform::Clock() - lastPresent, 3000u);
}

TEST(Game, BallAtExactly600IsStillInPlay) {
  HeadlessGame replay({});
  replay.Step();
  TBall& ball = replay.game.ball;
  ball.launched = 1, ball.x = 10.0f, ball.y = 593.0f, ball.dy = 7.0f;
  replay.game.bat.x = 300.0f;
  replay.Step();
  EXPECT_EQ(ball.y, 600.0f);
  EXPECT_EQ(replay.game.lives, 3);
  replay.Step();
  EXPECT_EQ(replay.game.lives, 2);
  EXPECT_EQ(ball.launched, 0);
}

TEST(Game, EnterPressedWhileTheBallFliesIsUsedUp) {
  std::vector<KeyEvent> events = {Down(1, 2, kKeyLeft)};
  PressEnter(events, 1);
  PressEnter(events, 10);  // the ball is in flight: used up by that frame's query
  HeadlessGame replay(events);
  replay.Run(30);
  ASSERT_EQ(replay.game.lives, 2);
  replay.Run(60);
  EXPECT_EQ(replay.game.ball.launched, 0);
  EXPECT_EQ(replay.game.ball.y, 400.0f);
}

TEST(Game, LevelAdvancesWhenTheLastBrickHasFaded) {
  HeadlessGame replay({});
  replay.Step();
  // One struck brick left, as if struck in frame 1; a ball in flight far from everything.
  Game& g = replay.game;
  setups::LeaveOneFadingBrick(g);
  g.ball.launched = 1, g.ball.x = 700.0f, g.ball.y = 300.0f, g.ball.dx = 1.0f, g.ball.dy = -7.0f;
  replay.Run(51);
  EXPECT_EQ(g.level, 1);
  EXPECT_EQ(g.bricks.Count(), 1);
  replay.Step();  // frame 52: the 51st update after the strike
  EXPECT_EQ(g.level, 2);
  EXPECT_EQ(g.bricks.Count(), 90);
  EXPECT_EQ(g.ball.launched, 0);  // discarded without costing a life
  EXPECT_EQ(g.ball.y, 400.0f);
  EXPECT_EQ(g.lives, 3);
  EXPECT_EQ(g.bricks.At(89).y, 240);  // nine rows now
}

TEST(Game, WaitingBallStrikesColumn4Row13FromLevel5) {
  for (int32_t level : {4, 5}) {
    HeadlessGame replay({});
    Game& g = replay.game;
    setups::WallOfLevel(g, level);
    replay.Step();
    const TBrick& brick = g.bricks.At(4 * (2 * level + 5) + 13);
    if (level == 4) {
      EXPECT_EQ(g.score, 0);
      EXPECT_EQ(g.ball.dy, 7.0f);
      continue;
    }
    EXPECT_EQ(g.score, 1);
    EXPECT_EQ(g.ball.dy, -7.0f);
    EXPECT_EQ(brick.hit, 1);
    EXPECT_EQ(brick.x, 360);
    EXPECT_EQ(brick.y, 405);
    EXPECT_EQ(g.ball.launched, 0);  // the turned speed waits for the launch
  }
}

TEST(Game, BallStraddlingTwoBricksOfAColumnStrikesBothAndGoesOn) {
  HeadlessGame replay({});
  replay.Step();
  Game& g = replay.game;
  // Top middle (110, 50) inside row 1, bottom middle (110, 70) inside row 2 of column 1.
  g.ball.launched = 1, g.ball.x = 100.0f, g.ball.y = 50.0f, g.ball.dx = 0.0f, g.ball.dy = -7.0f;
  replay.Step();
  EXPECT_EQ(g.score, 2);
  EXPECT_EQ(g.ball.dy, -7.0f);  // turned twice
  EXPECT_EQ(g.ball.y, 43.0f);
  EXPECT_EQ(g.bricks.At(7 + 1).hit, 1);
  EXPECT_EQ(g.bricks.At(7 + 2).hit, 1);
  EXPECT_EQ(g.bricks.At(7 + 0).hit, 0);
}

TEST(Game, StartUpFailsWithTheWindowsReason) {
  virtual_platform::Settings settings;
  settings.failOpen = "cannot open the window: no display";
  virtual_platform::Reset(settings);
  Window window;
  window.SetCaption(kCaption);
  try {
    window.OpenWindow(800, 600, 60);
    FAIL() << "OpenWindow did not throw";
  } catch (const RuntimeError& e) {
    EXPECT_STREQ(e.what(), "cannot open the window: no display");
  }
}

// A device or session that is lost refuses every swap: after two seconds of refused frames the
// game ends through the runtime-error path, with the system's reason, instead of running on
// behind a frozen picture.
TEST(Game, SwapsRefusedForTwoSecondsEndTheGame) {
  virtual_platform::Settings settings;
  settings.failSwapsFrom = 4;  // the two swaps of the black window and frame 1's are shown
  settings.failSwap = "cannot show the frame: the device was lost";
  virtual_platform::Reset(settings);
  Game game;
  Window window;
  const std::unique_ptr<Canvas> canvas = OpenGame(game, window, CanvasKind::kDark);
  try {
    RunGame(game, window, *canvas);
    FAIL() << "the game ran on behind refused swaps";
  } catch (const RuntimeError& e) {
    EXPECT_STREQ(e.what(), "cannot show the frame: the device was lost");
  }
  EXPECT_EQ(virtual_platform::SwapCount(), 3 + Window::kFailedSwapsToGiveUp);
}

// A slower game is the same game: the same state in every frame, at 50 % as at full speed, only
// twice as far apart on the clock (300 frames in 5 s become 10 s); a recording holds no time, so it
// replays alike at either.
TEST(Game, AtHalfSpeedEveryFrameIsTheSameOnlyTwiceAsFarApart) {
  std::vector<KeyEvent> events = {Down(2, 1, kKeyLeft), Up(40, 1, kKeyLeft)};
  PressEnter(events, 50);
  std::vector<std::string> lines[2];
  uint32_t elapsed[2] = {};
  const int32_t speeds[2] = {100, 50};
  for (int run = 0; run < 2; ++run) {
    HeadlessGame game(events, CanvasKind::kDark, {}, {}, 1.0, speeds[run]);
    const uint32_t start = virtual_platform::Clock();
    for (int32_t frame = 1; frame <= 300; ++frame) {
      const FrameEnd end = game.Step();
      lines[run].emplace_back();
      AppendStateLine(lines[run].back(), game.game, game.frame(), end, WallInLine::kLeftOut);
    }
    elapsed[run] = virtual_platform::Clock() - start;
  }
  EXPECT_EQ(lines[0], lines[1]);
  EXPECT_EQ(elapsed[0], 5000u);
  EXPECT_EQ(elapsed[1], 10000u);
}

}  // namespace
