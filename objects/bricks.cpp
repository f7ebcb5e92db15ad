// A brick's life (standing, struck, spinning and fading, gone) and the list that holds the wall.
// The picture, the wall builder and the probes are in wall.cpp.
#include "objects/bricks.h"

#include <algorithm>

#include "draw/helpers.h"

namespace {
constexpr float kSpinGrowth = 1.1f;
// 0.02 is not exact in 32 bits: alpha is still about 0.0000004 after 50 steps, so a struck brick
// fades over 51 frames, not 50.
constexpr float kFadeStep = 0.02f;
}  // namespace

TBrick TBrick::Create(int32_t x, int32_t y, Tints& tints) {
  TBrick brick;
  brick.x = x;
  brick.y = y;
  brick.r = tints.Between(90, 120);  // red draws first, then green
  brick.g = tints.Between(160, 190);
  brick.b = 255;
  brick.alpha = 1.0f;
  brick.spin = 1.0f;
  brick.rotation = 0.0f;
  brick.hit = 0;
  return brick;
}

void TBrick::Update(Canvas& canvas, Image& brickImage, BrickList& bricks) {
  Draw(canvas, brickImage);
  if (hit != 1) return;
  rotation = rotation + spin;
  spin = spin * kSpinGrowth;
  alpha = alpha - kFadeStep;
  if (!(alpha > 0.0f)) bricks.Remove(*this);
}

void TBrick::Draw(Canvas& canvas, Image& brickImage) const {
  SetDrawRotation(canvas, rotation);
  Alpha(canvas, alpha);
  Color(canvas, r, g, b);
  // A struck brick's (x, y) is its centre, so it turns in place about the picture's centre.
  if (hit == 1)
    CentreImageHandle(brickImage);
  else
    PlaceImageHandle(brickImage, 0.0f, 0.0f);
  BlitImage(canvas, brickImage, static_cast<float>(x), static_cast<float>(y));
}

void BrickList::Append(const TBrick& brick) {
  items_.push_back(std::make_unique<TBrick>(brick));
}

void BrickList::Remove(const TBrick& brick) {
  const auto it =
      std::find_if(items_.begin(), items_.end(),
                   [&](const std::unique_ptr<TBrick>& item) { return item.get() == &brick; });
  if (it == items_.end()) return;
  const auto index = static_cast<size_t>(it - items_.begin());
  // Kept alive until the walk's step is over: the ball is still tested against it.
  removed_.push_back(std::move(*it));
  items_.erase(it);
  if (index < cursor_) --cursor_;
}
