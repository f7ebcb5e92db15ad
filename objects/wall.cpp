// The wall: its builder, the one picture every brick draws, and the ball's probes against a brick.
#include "objects/bricks.h"

#include "draw/helpers.h"

namespace {

constexpr int32_t kBrickWidth = 80;
constexpr int32_t kBrickHeight = 30;
constexpr int32_t kColumns = 10;

// The sum is formed in double and truncated toward zero, as every float-to-int conversion is.
int32_t Probe(float position, int32_t offset) {
  return static_cast<int32_t>(static_cast<double>(position) + static_cast<double>(offset));
}

void Strike(TBrick& brick, int32_t& score) {
  brick.hit = 1;
  // (40, 15) is the picture's centre, where a struck brick is drawn from and turns about.
  brick.x += kBrickWidth / 2;
  brick.y += kBrickHeight / 2;
  score += 1;
}

}  // namespace

bool PointInImage(const Image& image, int32_t ix, int32_t iy, int32_t px, int32_t py) {
  // Strict on all four sides: a point on the border between two bricks is in neither.
  return ix < px && px < ix + image.width && iy < py && py < iy + image.height;
}

void BuildWall(BrickList& bricks, int32_t level, Tints& tints) {
  const int32_t lastRow = 2 * level + 4;
  for (int32_t column = 0; column < kColumns; ++column)
    for (int32_t row = 0; row <= lastRow; ++row)
      bricks.Append(TBrick::Create(kBrickWidth * column, kBrickHeight * row, tints));
}

Image MakeBrickImage(Canvas& canvas) {
  Color(canvas, 200, 200, 200);
  FillRect(canvas, 0.0f, 0.0f, static_cast<float>(kBrickWidth), static_cast<float>(kBrickHeight));
  // A white highlight along the top and left; the dark shadow along the bottom and right is drawn
  // last, so it takes the top-right and bottom-left corner pixels.
  Color(canvas, 255, 255, 255);
  Line(canvas, 0, 0, 80, 0);
  Line(canvas, 0, 0, 0, 30);
  Color(canvas, 50, 50, 50);
  Line(canvas, 0, 29, 79, 29);
  Line(canvas, 79, 0, 79, 29);
  Image image = ImageFromPixels(canvas, GrabBackBuffer(canvas, 0, 0, kBrickWidth, kBrickHeight));
  image.fades = true;  // struck bricks draw it translucent
  return image;
}

void ProbeBallAgainstBrick(TBall& ball, TBrick& brick, const Image& brickImage, int32_t& score) {
  // The middles of the ball's four sides, from where the previous frame left it.
  const int32_t middleX = Probe(ball.x, 10), middleY = Probe(ball.y, 10);
  const int32_t top = Probe(ball.y, 0), bottom = Probe(ball.y, 20);
  const int32_t left = Probe(ball.x, 0), right = Probe(ball.x, 20);

  bool inside = PointInImage(brickImage, brick.x, brick.y, middleX, bottom) ||
                PointInImage(brickImage, brick.x, brick.y, middleX, top);
  if (inside && brick.hit == 0) {
    ball.dy = -ball.dy;
    Strike(brick, score);
  }
  // Tested with the brick where it now is; its hit flag keeps one brick to one strike.
  inside = PointInImage(brickImage, brick.x, brick.y, left, middleY) ||
           PointInImage(brickImage, brick.x, brick.y, right, middleY);
  if (inside && brick.hit == 0) {
    ball.dx = -ball.dx;
    Strike(brick, score);
  }
}
