// The built-in 8 x 16 bitmap font: one cell of ink bits per character code 32..127 (glyph
// index = code - 32). Plain data; turning it into a texture is the text drawer's business.
#pragma once
#include <cstdint>

constexpr int32_t kGlyphWidth = 8;
constexpr int32_t kGlyphHeight = 16;
constexpr int32_t kFirstGlyphCode = 32;
constexpr int32_t kLastGlyphCode = 127;
constexpr int32_t kGlyphCount = kLastGlyphCode - kFirstGlyphCode + 1;

// Row r of the glyph for code c is kFontRows[c - 32][r]; bit 7 is the leftmost pixel.
extern const uint8_t kFontRows[kGlyphCount][kGlyphHeight];
