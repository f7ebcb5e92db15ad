// The drawing layer's side of the built-in font: the atlas texture a live canvas makes once.
// PrintText itself is declared in draw.h.
#pragma once
#include <cstdint>

// Uploads all 96 glyphs into one texture (nearest sampling) and returns its name; needs the
// canvas's GL context current.
uint32_t CreateFontTexture();
