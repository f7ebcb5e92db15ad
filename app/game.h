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

enum class FrameEnd { kGoOn, kEscape, kLost };

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr int32_t kFrameRate = 60;
constexpr int32_t kLastBallWaitMs = 3000;
constexpr const char* kCaption = "Orvanta";

// The start-up sequence from the caption on: opens the window (throwing RuntimeError when it or
// its GL context cannot be made), shows it black, makes the pictures, the background, bat and ball
// and the first wall. Returns the canvas for the window's context; `live` false makes a dark one.
std::unique_ptr<Canvas> StartUp(Game& game, Window& window, bool live);

// The start-up steps that follow the open window: alpha blending, the brick and background
// pictures, the background, bat and ball, and the first wall.
void MakeWorld(Game& game, Canvas& canvas);

// One pass of the frame loop. kLost: the last ball is gone and the frame was not presented.
FrameEnd RunFrame(Game& game, Window& window, Canvas& canvas);

// One pass of the frame loop followed, after the last ball, by the wait before the game ends.
FrameEnd PlayFrame(Game& game, Window& window, Canvas& canvas);

// Frames until the game ends, then the last ball's wait. Returns the exit status (0).
int RunGame(Game& game, Window& window, Canvas& canvas);

void DrawStatusPanel(const Game& game, Canvas& canvas);
