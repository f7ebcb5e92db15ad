#include "app/game.h"

#include <string>

#include "app/window.h"
#include "draw/helpers.h"

namespace {

constexpr float kLostBelow = 600.0f;  // a ball whose top edge is exactly at 600 is still in play

void DrawBackground(Game& game, Canvas& canvas) {
  ResetDrawState(canvas);
  game.bg.Update();
  game.bg.Draw(canvas, game.bgImage);
  // The background leaves its scale, rotation and tint behind.
  ResetDrawState(canvas);
}

void UpdateBricks(Game& game, Canvas& canvas) {
  // A brick may remove itself in its Update; it is still probed, without effect, since it is struck.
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

}  // namespace

void MakeWorld(Game& game, Canvas& canvas) {
  SetBlendMode(canvas, BlendAlpha);
  // Both pictures are drawn on the back buffer as a scratch surface and taken from it; the first
  // frame clears it before anything is shown.
  game.brickImage = MakeBrickImage(canvas);
  game.bgImage = MakeBackgroundImage(canvas);
  game.bg = TBG{};
  game.bat = TBat::Create();
  game.ball = TBall::Create();
  BuildWall(game.bricks, game.level, game.tints);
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

FrameEnd RunFrame(Game& game, Window& window, Canvas& canvas) {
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
    if (game.lives < 0) return FrameEnd::kLost;
  }
  window.PresentFrame();
  return window.KeyPresses(kKeyEscape) > 0 ? FrameEnd::kEscape : FrameEnd::kGoOn;
}

int RunGame(Game& game, Window& window, Canvas& canvas) {
  for (;;) {
    switch (RunFrame(game, window, canvas)) {
      case FrameEnd::kGoOn:
        break;
      case FrameEnd::kEscape:
        return 0;
      case FrameEnd::kLost:
        // No message is processed during the wait: the window does not answer, as documented.
        window.Wait(kLastBallWaitMs);
        return 0;
    }
  }
}
