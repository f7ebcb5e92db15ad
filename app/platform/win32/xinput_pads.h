// XInput's four controller slots read as key holders: when the slots are read (once a frame, and at
// the frame's pace on a screen that shows no frames), which slot is due (a connected one every
// time, an empty one at most once every two seconds and only one in a reading, as reading an empty
// slot takes a long while), and what a reading holds. Pure: the platform makes the XInput calls and
// hands their results here in XInput's own terms, so the table tests run anywhere.
#pragma once
#include <array>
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
  bool connected =
      false;  // ERROR_SUCCESS; anything else (ERROR_DEVICE_NOT_CONNECTED) is an empty slot
  uint16_t buttons = 0;  // wButtons
  int16_t thumbLX = 0;   // sThumbLX
};

// When the platform reads the controllers: at the first keyboard query after a frame was shown,
// and where no frame is shown (the verdict that waits for Escape or Back, which only pumps the
// messages), whenever a frame's time has passed since the last reading.
class PadCadence {
 public:
  static constexpr uint32_t kFramePeriodMs = 16;  // 60 frames a second, rounded down
  void FrameShown() { frameShown_ = true; }
  // Whether a reading is due at `nowMs`; when it is, it counts as made.
  bool TakeDue(uint32_t nowMs);

 private:
  bool frameShown_ = true;  // nothing read yet
  bool read_ = false;
  uint32_t readAtMs_ = 0;
};

class XInputPads {
 public:
  static constexpr int kSlots = 4;  // XUSER_MAX_COUNT
  static constexpr uint32_t kEmptySlotPeriodMs = 2000;

  // Whether `slot` is to be read in the frame the clock reads `nowMs` in: a connected slot always,
  // an empty one (or one never read) when two seconds have passed since it was last read.
  bool Due(int slot, uint32_t nowMs) const;
  // The slots to read in one reading at `nowMs`: every connected one and, of the empty ones that
  // are due, one only, each in turn, so no frame waits on more than one empty slot.
  std::array<bool, kSlots> DueSlots(uint32_t nowMs) const;
  // The slot's state as read at `nowMs`: a connected slot's keys go to `sources` (the slot is the
  // device's id), and a slot that was connected and is empty now has been unplugged.
  void Take(int slot, const XInputSlotState& state, uint32_t nowMs, InputSources& sources,
            Keyboard& keyboard);

 private:
  struct Slot {
    bool connected = false;
    bool read = false;  // read at least once
    uint32_t readAtMs = 0;
    PadKeys keys;
  };
  Slot slots_[kSlots];
  int nextEmpty_ = 0;  // where the turn of the empty slots goes on
};
