// Bricks, the list that holds the wall, the wall builder, the brick picture, the ball's probes and
// the area the standing wall leaves open.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "draw/draw.h"
#include "objects/bat_ball.h"
#include "objects/tints.h"

class BrickList;

class TBrick {
 public:
  int32_t x = 0;                // left edge while standing; centre once struck
  int32_t y = 0;                // top edge while standing; centre once struck
  int32_t r = 0, g = 0, b = 0;  // tint
  uint8_t hit = 0;
  float rotation = 0.0f;
  float alpha = 0.0f;
  float spin = 0.0f;

  static TBrick Create(int32_t x, int32_t y, Tints& tints);
  // Draws, then advances the spin and fade of a struck brick; at the end of the fade the brick
  // removes itself from `bricks` (it stays alive until the walk has finished with it).
  void Update(Canvas& canvas, Image& brickImage, BrickList& bricks);
  void Draw(Canvas& canvas, Image& brickImage) const;
};

// The ordered list behind `bricks`. Its walk tolerates the current brick removing itself: the walk
// has already moved on, and the removed brick is kept alive until the walk's step for it returns.
class BrickList {
 public:
  void Append(const TBrick& brick);
  // Takes out the element that is this very brick; a brick not in the list changes nothing.
  void Remove(const TBrick& brick);
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  const TBrick& At(int32_t index) const { return *items_[static_cast<size_t>(index)]; }

  template <class Step>
  void Walk(Step&& step) {
    for (cursor_ = 0; cursor_ < items_.size();) {
      TBrick& brick = *items_[cursor_++];
      step(brick);
      removed_.clear();
    }
  }

 private:
  std::vector<std::unique_ptr<TBrick>> items_;
  std::vector<std::unique_ptr<TBrick>> removed_;  // taken out during the current step of a walk
  size_t cursor_ = 0;                             // index of the element the walk hands out next
};

// True when (px, py) lies strictly inside the image's rectangle placed at (ix, iy); the handle
// plays no part.
bool PointInImage(const Image& image, int32_t ix, int32_t iy, int32_t px, int32_t py);

// Appends the wall of `level`: 10 columns of 2 * level + 5 rows, column by column, top down.
void BuildWall(BrickList& bricks, int32_t level, Tints& tints);

// Draws the 80 x 30 brick picture into the back buffer and takes it as an image.
Image MakeBrickImage(Canvas& canvas);

// The window area (width x height pixels) that the standing bricks leave open, as disjoint
// rectangles: rows with the same gaps merged into bands, so a whole wall leaves one rectangle
// below it. Taken before the bricks' pass, it is exactly where that pass lets the background
// show: a brick struck during the pass is drawn standing first.
std::vector<PixelRect> AreaNotHiddenByWall(const BrickList& bricks, const Image& brickImage,
                                           int32_t width, int32_t height);

// Tests the ball's four probe points against one brick; a strike reverses one component of the
// ball's speed, marks the brick struck, moves it to its centre and scores one point.
void ProbeBallAgainstBrick(TBall& ball, TBrick& brick, const Image& brickImage, int32_t& score);
