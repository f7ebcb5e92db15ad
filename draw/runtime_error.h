// The one kind of failure the game does not handle: its text goes to standard error and the
// process ends with exit status -1.
#pragma once
#include <stdexcept>

class RuntimeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
