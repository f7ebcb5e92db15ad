// The game: its state in one plain struct, the start-up sequence, one frame of the loop in its
// exact step order with the rules of play, and the status panel. The same functions serve the
// game, the replay tool and the tests.
#pragma once
#include <cstdint>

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

// The start-up steps that follow the open window: alpha blending, the brick and background
// pictures, the background, bat and ball, and the first wall.
void MakeWorld(Game& game, Canvas& canvas);

// One pass of the frame loop. kLost: the last ball is gone and the frame was not presented.
FrameEnd RunFrame(Game& game, Window& window, Canvas& canvas);

// Frames until the game ends, then the last ball's wait. Returns the exit status (0).
int RunGame(Game& game, Window& window, Canvas& canvas);

void DrawStatusPanel(const Game& game, Canvas& canvas);
