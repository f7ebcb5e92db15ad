// The built-in 8 x 16 bitmap font: one cell of ink bits per character code 32..127 (glyph
// index = code - 32), generated into font.gen.cpp, and the atlas texture a live canvas makes of it
// once (text.cpp). PrintText itself is declared in draw.h.
#pragma once
#include <cstdint>

constexpr int32_t kGlyphWidth = 8;
constexpr int32_t kGlyphHeight = 16;
constexpr int32_t kFirstGlyphCode = 32;
constexpr int32_t kLastGlyphCode = 127;
constexpr int32_t kGlyphCount = kLastGlyphCode - kFirstGlyphCode + 1;

// Row r of the glyph for code c is kFontRows[c - 32][r]; bit 7 is the leftmost pixel.
extern const uint8_t kFontRows[kGlyphCount][kGlyphHeight];

// Uploads all 96 glyphs into one texture (nearest sampling) and returns its name; needs the
// canvas's GL context current.
uint32_t CreateFontTexture();
