// The bat, the ball and the bounce between them, with every float stored as 32 bits and every
// float-to-int conversion truncated toward zero.
#include "objects/bat_ball.h"

#include "draw/helpers.h"

namespace {
constexpr float kBatRightmost = 690.0f;   // 800 - the bat's 110
constexpr float kBallRightmost = 780.0f;  // 800 - the ball's 20
}  // namespace

TBat TBat::Create() {
  TBat bat;
  bat.x = 345.0f;  // centred: 345 + 55 = 400
  bat.y = 580.0f;
  return bat;
}

void TBat::Update(KeyQueries& keys) {
  // Both arrows held cancel out: +7 then -7 is exact for the whole numbers x holds.
  if (keys.KeyHeld(kKeyRight)) x = x + kSpeed;
  if (keys.KeyHeld(kKeyLeft)) x = x - kSpeed;
  if (!(x >= 0.0f)) x = 0.0f;
  if (x > kBatRightmost) x = kBatRightmost;
}

void TBat::Draw(Canvas& canvas) const {
  // Two 20 x 20 discs round off the ends of a 90-pixel bar.
  FillOval(canvas, x, y, 20.0f, 20.0f);
  FillRect(canvas, x + 10.0f, y, 90.0f, 20.0f);
  FillOval(canvas, x + 90.0f, y, 20.0f, 20.0f);
}

TBall TBall::Create() {
  TBall ball;
  ball.x = 380.0f;
  ball.y = 400.0f;
  ball.dx = 0.0f;
  ball.dy = 7.0f;
  ball.launched = 0;
  return ball;
}

void TBall::Update(KeyQueries& keys) {
  if (launched != 0) {
    x = x + dx;
    y = y + dy;
    // The edges only turn the speed round; the next move normally brings the ball back inside.
    if (x < 0.0f || x > kBallRightmost) dx = -dx;
    if (!(y >= 0.0f)) dy = -dy;
  }
  // Asked in every frame, so presses made while the ball flies are used up without effect.
  if (keys.KeyPresses(kKeyEnter) > 0) launched = 1;
}

void TBall::Draw(Canvas& canvas) const {
  FillOval(canvas, x, y, static_cast<float>(kSize), static_cast<float>(kSize));
  if (launched == 0) PrintText(canvas, "Press ENTER to start", 320.0f, 450.0f);
}

bool RectsOverlap(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2,
                  int32_t w2, int32_t h2) {
  return x1 <= x2 + w2 && y1 <= y2 + h2 && x1 + w1 >= x2 && y1 + h1 >= y2;
}

void BounceBallOffBat(const TBat& bat, TBall& ball) {
  // The float-to-int conversions truncate toward zero: a ball at x = -0.5 counts as 0.
  const auto batX = static_cast<int32_t>(bat.x);
  const auto batY = static_cast<int32_t>(bat.y);
  const auto ballX = static_cast<int32_t>(ball.x);
  const auto ballY = static_cast<int32_t>(ball.y);
  if (!RectsOverlap(batX, batY, TBat::kWidth, TBat::kHeight, ballX, ballY, TBall::kSize,
                    TBall::kSize))
    return;
  // The sideways speed comes from the untruncated centres, formed in double and stored as float.
  const double offset = (static_cast<double>(ball.x) + 10.0) - (static_cast<double>(bat.x) + 55.0);
  ball.dx = static_cast<float>(offset / 14.0);
  // Whatever way the ball was going: while the two overlap, dy turns in every frame.
  ball.dy = -ball.dy;
}
