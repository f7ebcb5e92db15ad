// The bat, the ball, the rectangle test and the bounce of the ball off the bat.
// Pure play code: it moves by the keyboard queries and draws through the drawing layer.
#pragma once
#include <cstdint>

#include "draw/draw.h"
#include "objects/keys.h"

class TBat {
 public:
  float x = 0.0f;  // left edge; whole numbers from 0 to 690
  float y = 0.0f;  // top edge; always 580

  static constexpr int32_t kWidth = 110;
  static constexpr int32_t kHeight = 20;
  static constexpr float kSpeed = 7.0f;  // pixels a frame while an arrow is held

  static TBat Create();
  void Update(KeyQueries& keys);
  void Draw(Canvas& canvas) const;
};

class TBall {
 public:
  float x = 0.0f;  // top-left corner
  float y = 0.0f;
  float dx = 0.0f;  // pixels per frame
  float dy = 0.0f;  // always +7 or -7
  int32_t launched = 0;

  static constexpr int32_t kSize = 20;

  static TBall Create();
  void Update(KeyQueries& keys);
  void Draw(Canvas& canvas) const;
};

// True when the two rectangles overlap or only touch along an edge or at a corner.
bool RectsOverlap(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2,
                  int32_t w2, int32_t h2);

// Sends the ball back up when it meets the bat, sideways by how far its centre lies from the bat's.
void BounceBallOffBat(const TBat& bat, TBall& ball);
