// Text in the built-in font: where the cells land, that the atlas reproduces every glyph bit
// for bit, that the glyphs all look different and keep the status panel's lines apart, tint,
// skipped codes, and text under rotation.
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game.h"
#include "draw/internal/font.h"
#include "tests/gl_fixture.h"

namespace {

using namespace gltest;

// A glyph cell as it came out on the screen: one byte a row, bit 7 the leftmost pixel.
using DrawnCell = std::array<uint8_t, kGlyphHeight>;

class TextTest : public GlTest {
 protected:
  static int32_t CellLeft(int32_t glyph) { return 7 + 8 * (glyph % 32); }
  static int32_t CellTop(int32_t glyph) { return 11 + 20 * (glyph / 32); }

  // Prints all 96 glyphs, in three lines of 32, and reads back each cell's white pixels.
  std::vector<DrawnCell> DrawAllGlyphs(PixelBuffer& window) {
    for (int32_t line = 0; line < 3; ++line) {
      std::string text;
      for (int32_t k = 0; k < 32; ++k) text += static_cast<char>(kFirstGlyphCode + 32 * line + k);
      PrintText(canvas(), text, static_cast<float>(CellLeft(0)),
                static_cast<float>(CellTop(32 * line)));
    }
    window = Window();
    std::vector<DrawnCell> cells(kGlyphCount);
    for (int32_t glyph = 0; glyph < kGlyphCount; ++glyph)
      for (int32_t row = 0; row < kGlyphHeight; ++row)
        for (int32_t column = 0; column < kGlyphWidth; ++column)
          if (At(window, CellLeft(glyph) + column, CellTop(glyph) + row) == Rgb{255, 255, 255})
            cells[glyph][row] |= static_cast<uint8_t>(0x80 >> column);
    return cells;
  }
};

bool InkAt(int32_t code, int32_t column, int32_t row) {
  return (kFontRows[code - kFirstGlyphCode][row] & (0x80 >> column)) != 0;
}

std::string Shown(int32_t glyph) {
  const int32_t code = kFirstGlyphCode + glyph;
  if (code == ' ') return "space";
  if (code == 127) return "DEL";
  std::string quoted = "'";
  quoted += static_cast<char>(code);
  quoted += '\'';
  return quoted;
}

// Whether any ink of `upper` touches, side by side or corner to corner, any ink of `lower`
// drawn (dx, dy) pixels further right and down.
bool CellsTouch(const DrawnCell& upper, const DrawnCell& lower, int32_t dx, int32_t dy) {
  for (int32_t r1 = 0; r1 < kGlyphHeight; ++r1)
    for (int32_t c1 = 0; c1 < kGlyphWidth; ++c1) {
      if ((upper[r1] & (0x80 >> c1)) == 0) continue;
      for (int32_t r2 = 0; r2 < kGlyphHeight; ++r2)
        for (int32_t c2 = 0; c2 < kGlyphWidth; ++c2)
          if ((lower[r2] & (0x80 >> c2)) != 0 && std::abs(c2 + dx - c1) <= 1 &&
              std::abs(r2 + dy - r1) <= 1)
            return true;
    }
  return false;
}

bool SetsTouch(const PixelSet& a, const PixelSet& b) {
  for (const auto& [x, y] : a)
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx)
        if (b.count({x + dx, y + dy})) return true;
  return false;
}

TEST_F(TextTest, StatusLineInksOnlyItsCellsAndEveryVisibleCharacterInksItsOwn) {
  PrintText(canvas(), "Score: 0", 20, 545);
  const PixelBuffer window = Window();
  const PixelSet inked = Inked(window);
  const PixelSet box = Box(20, 545, 64, 16);
  for (const auto& p : inked) EXPECT_TRUE(box.count(p)) << p.first << "," << p.second;
  const std::string text = "Score: 0";
  for (size_t k = 0; k < text.size(); ++k) {
    size_t ink = 0;
    for (const auto& p : Box(20 + 8 * static_cast<int32_t>(k), 545, 8, 16)) ink += inked.count(p);
    EXPECT_EQ(ink > 0, text[k] != ' ') << "cell " << k;
  }
  for (const auto& [x, y] : inked) EXPECT_EQ(At(window, x, y), (Rgb{255, 255, 255}));
}

// Every glyph, in rows of 32: each cell's pixels are the font's bits exactly (the atlas layout,
// the nearest sampling and the pen advance all show here).
TEST_F(TextTest, EveryGlyphIsDrawnBitForBit) {
  PixelBuffer window;
  const std::vector<DrawnCell> cells = DrawAllGlyphs(window);
  size_t wrong = 0;
  for (int32_t glyph = 0; glyph < kGlyphCount; ++glyph)
    for (int32_t row = 0; row < kGlyphHeight; ++row)
      wrong += cells[glyph][row] != kFontRows[glyph][row];
  EXPECT_EQ(wrong, 0u);
  EXPECT_GT(Inked(window).size(), 500u);  // the font has ink at all
}

// A glyph that looks like another would leave the player guessing; only the space is blank.
TEST_F(TextTest, AllNinetySixGlyphsLookDifferent) {
  PixelBuffer window;
  const std::vector<DrawnCell> cells = DrawAllGlyphs(window);
  std::string same;
  for (int32_t a = 0; a < kGlyphCount; ++a)
    for (int32_t b = a + 1; b < kGlyphCount; ++b)
      if (cells[a] == cells[b]) same.append(" ").append(Shown(a)).append("=").append(Shown(b));
  EXPECT_EQ(same, "");
}

// The status panel's lines start at the same x, 10 rows apart, so a glyph of one line meets the
// glyph right below it and that one's two neighbours 8 pixels to either side. Every glyph over
// every glyph in those three places covers any text the panel could show; touching includes
// a corner, so there is always an empty row (or column) between the lines' ink.
TEST_F(TextTest, NoGlyphTouchesAnyGlyphOfTheLineTenRowsBelow) {
  PixelBuffer window;
  const std::vector<DrawnCell> cells = DrawAllGlyphs(window);
  size_t touching = 0;
  std::string examples;
  for (int32_t a = 0; a < kGlyphCount; ++a)
    for (int32_t b = 0; b < kGlyphCount; ++b)
      for (int32_t dx : {-kGlyphWidth, 0, kGlyphWidth}) {
        if (!CellsTouch(cells[a], cells[b], dx, 10)) continue;
        if (++touching > 5) continue;
        examples.append(" ").append(Shown(a)).append(" over ").append(Shown(b));
        examples.append(" at ").append(std::to_string(dx));
      }
  EXPECT_EQ(touching, 0u) << "for example" << examples;
}

// The panel as the game draws it, and each of its lines drawn alone: the lines together are the
// panel's text, and no line's ink touches another's.
TEST_F(TextTest, StatusPanelLinesStandApart) {
  struct Values {
    int32_t score, level, lives;
  };
  for (const Values& v : {Values{0, 1, 3}, Values{1234567890, 56, 2}, Values{987654321, 89, 0}}) {
    Game game;
    game.score = v.score;
    game.level = v.level;
    game.lives = v.lives;
    ClearFrame(canvas());
    DrawStatusPanel(game, canvas());
    const PixelSet panel = Inked(Window());
    const std::string lines[3] = {"Score: " + std::to_string(v.score),
                                  "Level: " + std::to_string(v.level),
                                  "Lives: " + std::to_string(v.lives)};
    PixelSet inks[3], together;
    for (int32_t k = 0; k < 3; ++k) {
      ClearFrame(canvas());
      ResetDrawState(canvas());
      PrintText(canvas(), lines[k], 20, 545 + 10.0f * k);
      inks[k] = Inked(Window());
      EXPECT_GT(inks[k].size(), 30u) << lines[k];
      together.insert(inks[k].begin(), inks[k].end());
    }
    EXPECT_EQ(panel, together) << v.score;
    EXPECT_FALSE(SetsTouch(inks[0], inks[1])) << lines[0] << " touches " << lines[1];
    EXPECT_FALSE(SetsTouch(inks[1], inks[2])) << lines[1] << " touches " << lines[2];
    EXPECT_FALSE(SetsTouch(inks[0], inks[2])) << lines[0] << " touches " << lines[2];
  }
}

TEST_F(TextTest, CodesOutside32To127TakeNoRoom) {
  PrintText(canvas(), "Score: 0", 20, 545);
  const PixelBuffer plain = Window();
  ClearFrame(canvas());
  PrintText(canvas(), std::string("\x01Sc\tore:\x80 \xC3\xA9") + '\0' + "0\xff\n", 20, 545);
  EXPECT_EQ(Inked(Window()), Inked(plain));
}

TEST_F(TextTest, TextIsTintedAndFadedByColourAndAlpha) {
  Color(canvas(), 255, 0, 0);
  PrintText(canvas(), "#", 100, 100);
  Color(canvas(), 255, 255, 255);
  Alpha(canvas(), 0.5f);
  PrintText(canvas(), "#", 200, 100);
  const PixelBuffer window = Window();
  size_t inkPixels = 0;
  for (int32_t row = 0; row < kGlyphHeight; ++row) {
    for (int32_t column = 0; column < kGlyphWidth; ++column) {
      const bool ink = InkAt('#', column, row);
      inkPixels += ink;
      EXPECT_EQ(At(window, 100 + column, 100 + row), ink ? (Rgb{255, 0, 0}) : (Rgb{0, 0, 0}));
      EXPECT_EQ(At(window, 200 + column, 100 + row), ink ? (Rgb{127, 127, 127}) : (Rgb{0, 0, 0}));
    }
  }
  EXPECT_GT(inkPixels, 0u);
}

// Off the pixel grid each window pixel still takes exactly one texel: ink or nothing, no grey.
TEST_F(TextTest, GlyphsAreSampledNearestNotBlended) {
  PrintText(canvas(), "W@g", 100.5f, 200.25f);
  const PixelBuffer window = Window();
  const PixelSet inked = Inked(window);
  EXPECT_GT(inked.size(), 40u);
  for (const auto& [x, y] : inked)
    EXPECT_EQ(At(window, x, y), (Rgb{255, 255, 255})) << x << "," << y;
}

// Turned a quarter clockwise, the pen walks down the screen and each glyph lies on its side:
// glyph pixel (column, row) lands on window pixel (x - 1 - row, y + column).
TEST_F(TextTest, TurnedTextWalksAlongTheTurnedAxis) {
  SetDrawRotation(canvas(), 90.0f);
  PrintText(canvas(), "Ag", 300, 100);
  const PixelBuffer window = Window();
  size_t wrong = 0;
  const std::string text = "Ag";
  for (size_t k = 0; k < text.size(); ++k)
    for (int32_t row = 0; row < kGlyphHeight; ++row)
      for (int32_t column = 0; column < kGlyphWidth; ++column)
        wrong += (At(window, 299 - row, 100 + 8 * static_cast<int32_t>(k) + column) ==
                  Rgb{255, 255, 255}) != InkAt(text[k], column, row);
  EXPECT_EQ(wrong, 0u);
  const PixelSet box = Box(284, 100, 16, 16);
  for (const auto& p : Inked(window)) EXPECT_TRUE(box.count(p)) << p.first << "," << p.second;
}

}  // namespace
