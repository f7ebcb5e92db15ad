// The keyboard model: a held flag and a press count for every key code 0..255.
// Pure state, fed by the platform's key and activation messages; knows no window and no clock.
#pragma once
#include <cstdint>

class Keyboard {
 public:
  static constexpr int kCodes = 256;

  // A key-down message: a real press of a key that is not held makes it held and counts one
  // press. Codes outside 1..255 are not recorded.
  void KeyDown(int32_t code);
  // A key-down message the system marks as an auto-repeat of a held key: it changes nothing.
  void KeyRepeat(int32_t code);
  void KeyUp(int32_t code);
  // The program was activated or deactivated: every key released, every count zeroed,
  // so a key held across a switch of programs is not seen as held on return.
  void ReleaseAll();

  bool Held(int32_t code) const;
  int32_t Presses(int32_t code) const;
  // Returns the presses since the previous take of this key and sets them to 0.
  int32_t TakePresses(int32_t code);

 private:
  bool held_[kCodes] = {};
  int32_t presses_[kCodes] = {};
};
