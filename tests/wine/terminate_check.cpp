// The exe's terminate handler (app/platform/win32/terminate_handler.cpp) met by an exception that
// leaves a noexcept function, as the game would meet one no catch takes: under Wine it must write
// its one line, "orvanta: " and the exception's text, and end with status -1 (255 to the shell).
// The line goes to standard error as the game's WriteErrorLine sends it to a redirected stream.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/platform/platform.h"

void platform::WriteErrorLine(const std::string& line) {
  std::fprintf(stderr, "%s%s\n", kErrorLineName, line.c_str());
  std::fflush(stderr);
}

namespace {
void Fails() noexcept {
  throw std::runtime_error("the frame could not be shown");
}
}  // namespace

int main() {
  Fails();
  return 0;
}
