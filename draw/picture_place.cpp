// Where the picture goes in the drawable: see picture_place.h.
#include "draw/picture_place.h"

#include <algorithm>
#include <numeric>

namespace {

// The largest picture of the frame's exact shape, in steps of width / g by height / g (g their
// greatest common divisor: 4 x 3 for 800 x 600), that a drawable of drawableWidth x drawableHeight
// holds; one step at the least.
ShownSize LargestStepInside(int32_t width, int32_t height, int32_t drawableWidth,
                            int32_t drawableHeight) {
  const int32_t g = std::gcd(width, height);
  const int32_t steps =
      std::max(1, std::min(drawableWidth / (width / g), drawableHeight / (height / g)));
  return ShowAt(width, height, static_cast<double>(steps) / g);
}

// A drawable smaller than one step (a few pixels) counts as that step's size.
PicturePlace Centred(const ShownSize& shown, int32_t drawableWidth, int32_t drawableHeight) {
  drawableWidth = std::max(drawableWidth, shown.width);
  drawableHeight = std::max(drawableHeight, shown.height);
  return {shown, (drawableWidth - shown.width) / 2, (drawableHeight - shown.height) / 2,
          drawableWidth, drawableHeight};
}

}  // namespace

PicturePlace PlacePicture(int32_t width, int32_t height, double scale, int32_t drawableWidth,
                          int32_t drawableHeight) {
  ShownSize shown = ShowAt(width, height, scale);
  if (drawableWidth <= 0 || drawableHeight <= 0) return {shown, 0, 0, shown.width, shown.height};
  if (drawableWidth < shown.width || drawableHeight < shown.height)
    return Centred(LargestStepInside(width, height, drawableWidth, drawableHeight), drawableWidth,
                   drawableHeight);
  const ShownSize largest = LargestStepInside(width, height, drawableWidth, drawableHeight);
  if (largest.width > shown.width) shown = largest;
  return Centred(shown, drawableWidth, drawableHeight);
}
