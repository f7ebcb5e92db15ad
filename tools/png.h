// Writes pixels read back from the back buffer as an RGB PNG file (zlib does the compression).
#pragma once
#include <string>

#include "draw/draw.h"

// On failure returns false with `error` saying why, without the path: the caller names the file
// in its own words, quoted as its error lines quote what the user gave.
bool WriteRgbPng(const std::string& path, const PixelBuffer& pixels, std::string& error);
