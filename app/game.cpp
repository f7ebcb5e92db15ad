// The start-up sequence, the frame loop in its exact step order with the rules of play (level
// advance, lost ball, end of the game) and the status panel. Draws only through draw/ and asks the
// keyboard only through the window layer.
#include "app/game.h"

#include <string>
#include <vector>

#include "app/window.h"
#include "draw/helpers.h"

namespace {

constexpr int32_t kFrameRate = 60;
constexpr int32_t kLastBallWaitMs = 3000;
constexpr float kLostBelow = 600.0f;  // a ball whose top edge is exactly at 600 is still in play

void DrawBackground(Game& game, Canvas& canvas) {
  ResetDrawState(canvas);
  game.bg.Update();
  if (canvas.drawsOnlyWhatShows()) {
    // The standing wall will cover much of the window opaquely (from level 8 on all of it), and a
    // software OpenGL pays for every pixel filled: the same turned picture, only where it shows.
    const std::vector<PixelRect> open =
        AreaNotHiddenByWall(game.bricks, game.brickImage, canvas.width(), canvas.height());
    DrawWithin(canvas, open, [&] { game.bg.Draw(canvas, game.bgImage); });
  } else {
    game.bg.Draw(canvas, game.bgImage);
  }
  // The background leaves its scale, rotation and tint behind.
  ResetDrawState(canvas);
}

void UpdateBricks(Game& game, Canvas& canvas) {
  // A brick may remove itself in its Update; it is still probed, without effect, since it is
  // struck.
  game.bricks.Walk([&](TBrick& brick) {
    brick.Update(canvas, game.brickImage, game.bricks);
    ProbeBallAgainstBrick(game.ball, brick, game.brickImage, game.score);
  });
}

void AdvanceLevelIfCleared(Game& game) {
  // The wall is cleared when its last brick has finished fading, not when it is struck.
  if (game.bricks.Count() != 0) return;
  game.level += 1;
  BuildWall(game.bricks, game.level, game.tints);
  game.ball = TBall::Create();
}

void MoveBatAndBall(Game& game, Window& window, Canvas& canvas) {
  ResetDrawState(canvas);
  game.bat.Update(window);
  game.bat.Draw(canvas);
  game.ball.Update(window);
  game.ball.Draw(canvas);
}

void PrintValue(Canvas& canvas, const char* label, int32_t value, float y) {
  PrintText(canvas, std::string(label) + std::to_string(value), 20.0f, y);
}

// The start-up steps that follow the open window: alpha blending, the brick and background
// pictures, the background, bat and ball, and the first wall.
void MakeWorld(Game& game, Canvas& canvas) {
  SetBlendMode(canvas, BlendAlpha);
  // Both pictures are drawn on a scratch surface off the window and taken from it, so a window the
  // window manager holds smaller, or a back buffer the system replaces as the window takes its
  // output's scale, cuts nothing of them. Where the driver has no such surface it is the back
  // buffer, which the first frame clears before anything is shown.
  {
    const ScratchSurface scratch(canvas);
    game.brickImage = MakeBrickImage(canvas);
    game.bgImage = MakeBackgroundImage(canvas);
  }
  game.bg = TBG{};
  game.bat = TBat::Create();
  game.ball = TBall::Create();
  BuildWall(game.bricks, game.level, game.tints);
}

}  // namespace

FrameEnd RunFrame(Game& game, Window& window, Canvas& canvas) {
  window.BeginFrame();
  ClearFrame(canvas);
  DrawBackground(game, canvas);
  UpdateBricks(game, canvas);
  AdvanceLevelIfCleared(game);
  MoveBatAndBall(game, window, canvas);
  DrawStatusPanel(game, canvas);
  BounceBallOffBat(game.bat, game.ball);
  if (game.ball.y > kLostBelow) {
    game.ball = TBall::Create();
    game.lives -= 1;
    // The last ball: this frame is not presented, so the one before, with "Lives: 0", stays up.
    if (game.lives < 0) return FrameEnd::kLastBallLost;
  }
  window.PresentFrame(canvas);
  return window.KeyPresses(kKeyEscape) > 0 ? FrameEnd::kEscape : FrameEnd::kGoOn;
}

void DrawStatusPanel(const Game& game, Canvas& canvas) {
  Color(canvas, 0, 0, 0);
  Alpha(canvas, 0.7f);
  FillRect(canvas, 10.0f, 535.0f, 120.0f, 55.0f);
  ResetDrawState(canvas);
  PrintValue(canvas, "Score: ", game.score, 545.0f);
  PrintValue(canvas, "Level: ", game.level, 555.0f);
  PrintValue(canvas, "Lives: ", game.lives, 565.0f);
}

std::unique_ptr<Canvas> OpenGame(Game& game, Window& window, CanvasKind kind) {
  if (window.caption().empty()) window.SetCaption(kCaption);
  window.OpenWindow(kScreenWidth, kScreenHeight, kFrameRate);
  auto canvas = std::make_unique<Canvas>(kind, kScreenWidth, kScreenHeight);
  window.ShowBlack(*canvas);
  MakeWorld(game, *canvas);
  return canvas;
}

void WaitAfterLastBall(Window& window) {
  window.GameOver(kGameEnded);
  // The last presented frame, with "Lives: 0", stays up for three seconds; no message is
  // processed meanwhile, so the window does not answer.
  window.Wait(kLastBallWaitMs);
}

FrameEnd PlayFrame(Game& game, Window& window, Canvas& canvas) {
  const FrameEnd end = RunFrame(game, window, canvas);
  if (end == FrameEnd::kLastBallLost) WaitAfterLastBall(window);
  return end;
}

int RunGame(Game& game, Window& window, Canvas& canvas) {
  while (PlayFrame(game, window, canvas) == FrameEnd::kGoOn) {
  }
  return kGameEnded;  // Escape and the last ball alike
}
