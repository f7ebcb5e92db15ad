// The state line's floats by the printf search (float_text.h), which gives std::to_chars's very
// text: in the browser build, whose C++ library (Emscripten 3.1's libc++) has no std::to_chars for
// floats, and in the Windows one, where libstdc++'s would make the exe a third larger.
#include "app/recording/float_text.h"

void AppendFloatText(std::string& out, float value) {
  AppendFloatTextBySearch(out, value);
}
