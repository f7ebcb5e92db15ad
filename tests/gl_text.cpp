// Text in the built-in font: where the cells land, that the atlas reproduces every glyph bit
// for bit, tint, skipped codes, and text under rotation.
#include <string>

#include "draw/font.h"
#include "tests/gl_fixture.h"

namespace {

using namespace gltest;

class TextTest : public GlTest {};

bool InkAt(int32_t code, int32_t column, int32_t row) {
  return (kFontRows[code - kFirstGlyphCode][row] & (0x80 >> column)) != 0;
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
  for (int32_t line = 0; line < 3; ++line) {
    std::string text;
    for (int32_t k = 0; k < 32; ++k) text += static_cast<char>(kFirstGlyphCode + 32 * line + k);
    PrintText(canvas(), text, 7, 11 + 20.0f * line);
  }
  const PixelBuffer window = Window();
  size_t wrong = 0;
  for (int32_t code = kFirstGlyphCode; code <= kLastGlyphCode; ++code) {
    const int32_t index = code - kFirstGlyphCode;
    const int32_t left = 7 + 8 * (index % 32);
    const int32_t top = 11 + 20 * (index / 32);
    for (int32_t row = 0; row < kGlyphHeight; ++row)
      for (int32_t column = 0; column < kGlyphWidth; ++column)
        wrong += (At(window, left + column, top + row) == Rgb{255, 255, 255}) != InkAt(code, column, row);
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_GT(Inked(window).size(), 500u);  // the font has ink at all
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
  for (const auto& [x, y] : inked) EXPECT_EQ(At(window, x, y), (Rgb{255, 255, 255})) << x << "," << y;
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
        wrong += (At(window, 299 - row, 100 + 8 * static_cast<int32_t>(k) + column) == Rgb{255, 255, 255}) !=
                 InkAt(text[k], column, row);
  EXPECT_EQ(wrong, 0u);
  const PixelSet box = Box(284, 100, 16, 16);
  for (const auto& p : Inked(window)) EXPECT_TRUE(box.count(p)) << p.first << "," << p.second;
}

}  // namespace
