// The recording file's needs on a POSIX system, for the SDL platform and the replay tool's virtual
// platform alike: a new file made without waiting or overwriting, cut back, and seen removed.
// Inline, so each platform's own file is all its build needs.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace posix_files {

// O_EXCL refuses whatever is there, a file to overwrite or a FIFO whose open would wait for a
// reader; O_NONBLOCK keeps even a race with one from waiting. Made, it is a regular file.
inline std::FILE* CreateNew(const std::string& name, std::string& why) {
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0666);
  std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "wb");
  if (file == nullptr) {
    const int failed = errno;
    if (fd >= 0) close(fd);
    errno = failed;
    why = std::strerror(failed);
  }
  return file;
}

inline bool Cut(std::FILE* file, int64_t size) {
  return ftruncate(fileno(file), static_cast<off_t>(size)) == 0;
}

// No name left on the disk: removed, or its folder with it.
inline bool Removed(std::FILE* file) {
  struct stat info;
  return fstat(fileno(file), &info) == 0 && info.st_nlink == 0;
}

}  // namespace posix_files
