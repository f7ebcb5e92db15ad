// The keyboard queries that play objects may make, and the key codes they use.
// Codes are Windows virtual-key codes on every platform; the window layer implements the queries.
#pragma once
#include <cstdint>

constexpr int32_t kKeyEnter = 13;
constexpr int32_t kKeyEscape = 27;
constexpr int32_t kKeyLeft = 37;
constexpr int32_t kKeyRight = 39;

class KeyQueries {
 public:
  // Both process every waiting window message first, then answer.
  virtual bool KeyHeld(int32_t code) = 0;  // the key is down now
  virtual int32_t KeyPresses(
      int32_t code) = 0;  // presses since the previous query of this key; resets them

 protected:
  ~KeyQueries() = default;
};
