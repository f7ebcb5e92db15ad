// The game: its state in one plain struct, the start-up sequence, one frame of the loop in its
// exact step order with the rules of play, and the status panel. The same functions serve the
// game, the replay tool and the tests.
#pragma once
#include <cstdint>
#include <memory>

#include "draw/draw.h"
#include "objects/background.h"
#include "objects/bat_ball.h"
#include "objects/bricks.h"
#include "objects/tints.h"

class Window;

struct Game {
  BrickList bricks;
  Image brickImage;
  Image bgImage;
  TBG bg;
  TBat bat;
  TBall ball;
  int32_t level = 1;
  int32_t score = 0;
  int32_t lives = 3;  // spare balls: four balls in all
  Tints tints;
};

enum class FrameEnd { kGoOn, kEscape, kLastBallLost };

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr const char* kCaption = "Orvanta";
// The exit status of a game its rules have ended: Escape, or the last ball and its wait.
constexpr int kGameEnded = 0;

// The start-up sequence from the caption on: opens the window (throwing RuntimeError when it or
// its GL context cannot be made), shows it black, makes the pictures, the background, bat and ball
// and the first wall. Returns the canvas for the window's context, live or dark as asked.
std::unique_ptr<Canvas> OpenGame(Game& game, Window& window, CanvasKind kind);

// One pass of the frame loop, the window told that it begins. kLastBallLost: the last ball is gone;
// that frame was not presented, and the wait before the game ends is still to come.
FrameEnd RunFrame(Game& game, Window& window, Canvas& canvas);
// The wait after the last ball: the game has ended (kGameEnded), the last presented frame stays up
// and no message is processed.
void WaitAfterLastBall(Window& window);
// RunFrame followed, after the last ball, by the wait before the game ends.
FrameEnd PlayFrame(Game& game, Window& window, Canvas& canvas);

// Frames until the game ends, then the last ball's wait. Returns the exit status, kGameEnded.
int RunGame(Game& game, Window& window, Canvas& canvas);

void DrawStatusPanel(const Game& game, Canvas& canvas);
