// The slowly turning, blue-tinted checkerboard behind the play field.
#pragma once
#include "draw/draw.h"

class TBG {
 public:
  float angle = 0.0f;  // degrees; never wrapped

  void Update();
  void Draw(Canvas& canvas, const Image& bgImage) const;
};

// Draws the 800 x 600 checkerboard into the back buffer and takes it as an image handled at its
// centre.
Image MakeBackgroundImage(Canvas& canvas);
