// Where the picture goes in the drawable: see picture_place.h.
#include "draw/picture_place.h"

#include <algorithm>

PicturePlace PlacePicture(int32_t width, int32_t height, double scale, int32_t drawableWidth,
                          int32_t drawableHeight) {
  ShownSize shown = ShowAt(width, height, scale);
  // Reporting the picture's own size as the drawable's keeps the offsets at 0 and hasMargins()
  // false.
  if (drawableWidth < shown.width || drawableHeight < shown.height) return {shown, 0, 0, shown.width, shown.height};
  const double fits = std::min(static_cast<double>(drawableWidth) / width, static_cast<double>(drawableHeight) / height);
  // A 640 x 480 frame in 1920 x 1080 has ratios 3 and 2.25, so 2.25 is tried. ShowAt settles the
  // final size, hence the check against the drawable before it replaces `shown`.
  const ShownSize largest = ShowAt(width, height, fits);
  const bool inside = largest.width <= drawableWidth && largest.height <= drawableHeight;
  if (inside && (largest.width > shown.width || largest.height > shown.height)) shown = largest;
  // Neither difference is negative, as whichever size was kept has been checked against the
  // drawable.
  return {shown, (drawableWidth - shown.width) / 2, (drawableHeight - shown.height) / 2, drawableWidth,
          drawableHeight};
}
