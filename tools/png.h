// Writes pixels read back from the back buffer as an RGB PNG file (zlib does the compression).
#pragma once
#include <string>

#include "draw/draw.h"

// On failure returns false with `error` saying why.
bool WriteRgbPng(const std::string& path, const PixelBuffer& pixels, std::string& error);
