// Text on the C library's standard streams, and files opened by the C library, for the platforms
// whose user reads them as they are: the SDL platform and the replay tool's virtual platform (and
// the browser's files). (Windows finds a console or a message box for its text and opens files by
// their UTF-16 names, and the browser shows its text on the page.) Inline, so each platform's own
// file is all its build needs.
#pragma once
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace standard_streams {

// `name` ("orvanta: ") and `line` as one line on standard error, flushed at once.
inline void WriteErrorLine(const char* name, const std::string& line) {
  std::fputs((name + line + "\n").c_str(), stderr);
  std::fflush(stderr);
}

// `text` on standard output, flushed. False with `why` set to the system's reason when it could not
// all be written (a full disk, a closed pipe: SIGPIPE is ignored, so the write fails instead).
inline bool WriteOutput(const std::string& text, std::string& why) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return true;
  why = std::strerror(errno != 0 ? errno : EIO);
  return false;
}

// std::fopen, and on failure `why` set to the C library's reason (empty when it gave none).
inline std::FILE* OpenFile(const std::string& name, const char* mode, std::string& why) {
  errno = 0;
  std::FILE* file = std::fopen(name.c_str(), mode);
  if (file == nullptr) why = errno != 0 ? std::strerror(errno) : "";
  return file;
}

}  // namespace standard_streams
