// Every piece of OpenGL state the drawing layer relies on: the fixed part set once per canvas,
// and the part each drawing call sets from the DrawState (blend mode, tint, texture on or off).
// Only draw/*.cpp use it, and only for a live canvas.
#pragma once
#include <cstdint>

#include "draw/draw.h"

// Sets (and may be called again to re-assert) the whole fixed state; see the list in gl_state.cpp.
void SetUpFixedGlState(int32_t width, int32_t height);

// Blend mode and colour of the canvas's DrawState, texturing off: for rectangles, ovals and lines.
void PrepareUntexturedDraw(const Canvas& c);
// Whether every texel of a texture has alpha 255 (an opaque image; never the glyph atlas).
enum class Texels { kOpaque, kSomeSeeThrough };
// Blend mode and colour of the canvas's DrawState, texturing on with `texture` bound: images and
// glyphs.
void PrepareTexturedDraw(const Canvas& c, uint32_t texture, Texels texels);

// A channel as drawn: clamped to 0..255.
uint8_t ChannelByte(int32_t value);
