// The turning checkerboard: its picture, made once at start-up, and its per-frame turn and draw.
// Leaves its tint, scale and rotation in the drawing state; the frame resets it afterwards.
#include "objects/background.h"

#include "draw/helpers.h"

namespace {
constexpr int32_t kSquare = 80;
constexpr float kTurnPerFrame = 0.1f;
}  // namespace

void TBG::Update() {
  // Never wrapped: past 2^21 degrees adding 0.1 no longer changes a float, and the board stands
  // still.
  angle = angle + kTurnPerFrame;
}

void TBG::Draw(Canvas& canvas, const Image& bgImage) const {
  Color(canvas, 150, 150, 255);
  // Twice the window's size about its centre covers every window pixel at any angle: the corners
  // lie 500 pixels from the centre, the picture's edges at least 600.
  SetDrawScale(canvas, 2.0f, 2.0f);
  SetDrawRotation(canvas, angle);
  BlitImage(canvas, bgImage, 400.0f, 300.0f);
}

Image MakeBackgroundImage(Canvas& canvas) {
  Color(canvas, 255, 255, 255);
  FillRect(canvas, 0.0f, 0.0f, 800.0f, 600.0f);
  // Eleven columns and nine rows; the last column and row fall wholly outside the buffer and
  // row 7 half outside, so the grab cuts them off.
  Color(canvas, 150, 150, 150);
  for (int32_t column = 0; column <= 10; ++column)
    for (int32_t row = 0; row <= 8; ++row)
      if (row % 2 == column % 2)
        FillRect(canvas, static_cast<float>(kSquare * column), static_cast<float>(kSquare * row),
                 static_cast<float>(kSquare), static_cast<float>(kSquare));
  Image image = ImageFromPixels(canvas, GrabBackBuffer(canvas, 0, 0, 800, 600));
  CentreImageHandle(image);
  return image;
}
