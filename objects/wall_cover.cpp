// What the standing wall hides: the window area it leaves open, for the frame to draw the
// background in and nowhere else. Reads the bricks only; draws nothing.
#include <algorithm>
#include <vector>

#include "objects/bricks.h"

namespace {

struct Span {
  int32_t left, right;  // columns left .. right - 1
  bool operator==(const Span&) const = default;
};

// A standing brick is drawn unturned, at alpha 1, with its picture's top-left corner on its whole
// pixel position, so an opaque picture gives every pixel of its cell its own colour, whatever lay
// beneath (blended, source x 1 + destination x 0). A struck one turns and fades about its centre
// and hides nothing, even in the frame where it still looks in place.
std::vector<PixelRect> HiddenCells(const BrickList& bricks, const Image& brickImage, int32_t width,
                                   int32_t height) {
  std::vector<PixelRect> cells;
  if (!brickImage.opaque) return cells;
  for (int32_t i = 0; i < bricks.Count(); ++i) {
    const TBrick& brick = bricks.At(i);
    if (brick.hit != 0) continue;
    const int32_t left = std::max(brick.x, 0);
    const int32_t top = std::max(brick.y, 0);
    const int32_t right = std::min(brick.x + brickImage.width, width);
    const int32_t bottom = std::min(brick.y + brickImage.height, height);
    if (left < right && top < bottom) cells.push_back({left, top, right - left, bottom - top});
  }
  return cells;
}

// The columns of 0 .. width - 1 that none of the cells covers, left to right.
std::vector<Span> Gaps(const std::vector<PixelRect>& cells, int32_t width) {
  std::vector<Span> covered;
  covered.reserve(cells.size());
  for (const PixelRect& cell : cells) covered.push_back({cell.x, cell.x + cell.w});
  std::sort(covered.begin(), covered.end(),
            [](const Span& a, const Span& b) { return a.left < b.left; });
  std::vector<Span> gaps;
  int32_t from = 0;
  for (const Span& span : covered) {
    if (span.left > from) gaps.push_back({from, span.left});
    from = std::max(from, span.right);
  }
  if (from < width) gaps.push_back({from, width});
  return gaps;
}

}  // namespace

std::vector<PixelRect> AreaNotHiddenByWall(const BrickList& bricks, const Image& brickImage,
                                           int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return {};
  std::vector<PixelRect> cells = HiddenCells(bricks, brickImage, width, height);
  std::sort(cells.begin(), cells.end(),
            [](const PixelRect& a, const PixelRect& b) { return a.y < b.y; });
  // Between two neighbouring edges every cell either spans the whole strip or misses it.
  std::vector<int32_t> edges{0, height};
  for (const PixelRect& cell : cells) {
    edges.push_back(cell.y);
    edges.push_back(cell.y + cell.h);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  std::vector<PixelRect> open;
  std::vector<PixelRect> across;  // the cells spanning the current strip
  std::vector<Span> bandGaps;     // the gaps of the band that the current strip may extend
  size_t bandStart = 0;           // where that band's rectangles begin in `open`
  size_t next = 0;
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const int32_t top = edges[e];
    const int32_t bottom = edges[e + 1];
    while (next < cells.size() && cells[next].y <= top) across.push_back(cells[next++]);
    std::erase_if(across, [&](const PixelRect& cell) { return cell.y + cell.h <= top; });
    std::vector<Span> gaps = Gaps(across, width);
    if (gaps == bandGaps) {
      // The same gaps as the strip above (rows of a wall with the same holes, or open rows
      // below it): the band's rectangles grow down instead of new ones starting.
      for (size_t i = bandStart; i < open.size(); ++i) open[i].h += bottom - top;
      continue;
    }
    bandStart = open.size();
    for (const Span& gap : gaps)
      open.push_back({gap.left, top, gap.right - gap.left, bottom - top});
    bandGaps = std::move(gaps);
  }
  return open;
}
