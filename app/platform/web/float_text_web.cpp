// The state line's floats in the browser build, whose C++ library (Emscripten 3.1's libc++) has no
// std::to_chars for floats: the printf search gives the same text (float_text.h).
#include "app/recording/float_text.h"

void AppendFloatText(std::string& out, float value) { AppendFloatTextBySearch(out, value); }
