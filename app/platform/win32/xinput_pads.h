// XInput's four controller slots read as key holders: which slot is due for a reading (a connected
// one every frame, an empty one at most once every two seconds, as reading an empty slot takes a
// long while), and what a reading holds. Pure: the platform makes the XInput calls and hands their
// results here in XInput's own terms, so the table tests run anywhere.
#pragma once
#include <cstdint>

#include "app/input/input_sources.h"
#include "app/input/pad_keys.h"

// XINPUT_GAMEPAD's wButtons bits the game reads; fixed in XInput's ABI.
namespace xinput_buttons {
constexpr uint16_t kDpadLeft = 0x0004;
constexpr uint16_t kDpadRight = 0x0008;
constexpr uint16_t kStart = 0x0010;
constexpr uint16_t kBack = 0x0020;
constexpr uint16_t kA = 0x1000;
}  // namespace xinput_buttons

// One slot's answer to XInputGetState.
struct XInputSlotState {
  bool connected = false;  // ERROR_SUCCESS; anything else (ERROR_DEVICE_NOT_CONNECTED) is an empty slot
  uint16_t buttons = 0;    // wButtons
  int16_t thumbLX = 0;     // sThumbLX
};

class XInputPads {
 public:
  static constexpr int kSlots = 4;  // XUSER_MAX_COUNT
  static constexpr uint32_t kEmptySlotPeriodMs = 2000;

  // Whether `slot` is to be read in the frame the clock reads `nowMs` in: a connected slot always,
  // an empty one (or one never read) when two seconds have passed since it was last read.
  bool Due(int slot, uint32_t nowMs) const;
  // The slot's state as read at `nowMs`: a connected slot's keys go to `sources` (the slot is the
  // device's id), and a slot that was connected and is empty now has been unplugged.
  void Take(int slot, const XInputSlotState& state, uint32_t nowMs, InputSources& sources, Keyboard& keyboard);

 private:
  struct Slot {
    bool connected = false;
    bool read = false;  // read at least once
    uint32_t readAtMs = 0;
    PadKeys keys;
  };
  Slot slots_[kSlots];
};
