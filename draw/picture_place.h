// Where the picture goes in the drawable. A window's drawable is the picture itself; a full
// screen's is the monitor, larger than the window's picture, and shows the frame as large as fits
// in its own shape (by the rule of draw/shown_size.h), centred, with black all round. Pure
// arithmetic; the canvas follows it on the GPU.
#pragma once
#include <cstdint>

#include "draw/shown_size.h"

struct PicturePlace {
  ShownSize shown;       // the picture's size and how it is made
  int32_t x = 0, y = 0;  // its top-left corner, pixels from the drawable's top-left
  int32_t drawableWidth = 0, drawableHeight = 0;  // never smaller than the picture
  bool operator==(const PicturePlace&) const = default;
  // Whether black margins are left round the picture.
  bool hasMargins() const { return shown.width < drawableWidth || shown.height < drawableHeight; }
};

// The `width` x `height` frame shown at `scale` (ShowAt) in a drawable of drawableWidth x
// drawableHeight pixels. A drawable that holds a larger picture of the frame's shape shows the
// largest it holds instead, in steps of the frame's exact shape (4 x 3 for 800 x 600), so a tile or
// a monitor of any size never stretches it a pixel out of shape.
// The picture is centred; an odd pixel left over goes to the right or bottom margin. A drawable
// smaller than the picture at `scale` either way (a window its window manager holds smaller, a
// tile, one not yet resized) shows the largest picture of the frame's exact shape it holds, in
// steps of 4 x 3 for 800 x 600, smaller than the frame itself where it must be (smoothed down, as
// the canvas draws the frame off the window then). One not known (0 x 0) counts as the picture's
// own size.
PicturePlace PlacePicture(int32_t width, int32_t height, double scale, int32_t drawableWidth,
                          int32_t drawableHeight);
