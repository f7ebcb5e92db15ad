// The command line's words as main was handed them, for the platforms whose main gets them in
// UTF-8: the SDL platform, the browser's and the virtual one. (Windows hands main its words in the
// ANSI code page and splits its UTF-16 command line itself: win32/command_words.h.)
#pragma once
#include <string>
#include <vector>

namespace main_arguments {

// Every word after the program's own name. Unix hands a program its arguments as the bytes typed;
// UTF-8 on every current desktop.
inline std::vector<std::string> Words(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

}  // namespace main_arguments
