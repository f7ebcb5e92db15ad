// Text on the C library's standard streams, and files opened by the C library, for the platforms
// whose user reads them as they are: the SDL platform and the replay tool's virtual platform (and
// the browser's files). (Windows finds a console or a message box for its text and opens files by
// their UTF-16 names, and the browser shows its text on the page.) Inline, so each platform's own
// file is all its build needs.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The file `name` for reading ("rb"), and on failure `why` set to the C library's reason (empty
// when it gave none). A FIFO or a device is refused at once: opening one, or reading it, could wait
// for ever for a writer that never comes, with no window and no line. O_NONBLOCK keeps the open
// itself from waiting; what is opened is then read as any file.
inline std::FILE* OpenFile(const std::string& name, const char* mode, std::string& why) {
  if (std::strcmp(mode, "rb") != 0) {
    why = std::string("no such mode: ") + mode;
    return nullptr;
  }
  errno = 0;
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat info;
  if (fd >= 0 && fstat(fd, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    close(fd);
    why = "a FIFO or a device, not a file to read";
    return nullptr;
  }
  std::FILE* file = fd < 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0
                        ? nullptr
                        : fdopen(fd, "rb");
  if (file == nullptr) {
    const int failed = errno;
    if (fd >= 0) close(fd);
    why = failed != 0 ? std::strerror(failed) : "";
  }
  return file;
}

}  // namespace standard_streams
