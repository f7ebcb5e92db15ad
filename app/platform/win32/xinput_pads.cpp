// XInput's slots as key holders: the empty slots' slower reading, and each reading's keys. Knows
// no Windows header.
#include "app/platform/win32/xinput_pads.h"

namespace {
PadReading ReadingOf(const XInputSlotState& state) {
  using namespace xinput_buttons;
  PadReading r;
  r.south = (state.buttons & kA) != 0;
  r.start = (state.buttons & kStart) != 0;
  r.back = (state.buttons & kBack) != 0;
  r.left = (state.buttons & kDpadLeft) != 0;
  r.right = (state.buttons & kDpadRight) != 0;
  r.stickX = StickTravel(state.thumbLX);
  return r;
}
}  // namespace

// A due reading clears the frame mark and restarts the 16 ms wait, so several frames shown between
// two calls give one reading.
bool PadCadence::TakeDue(uint32_t nowMs) {
  // A signed difference, so the clock may wrap.
  const bool due = frameShown_ || !read_ ||
                   static_cast<int32_t>(nowMs - readAtMs_) >= static_cast<int32_t>(kFramePeriodMs);
  if (!due) return false;
  frameShown_ = false;
  read_ = true;
  readAtMs_ = nowMs;
  return true;
}

// Last read at 4294967000 and asked at 1704, the unsigned difference wraps to 2000, so an empty
// slot is due.
bool XInputPads::Due(int slot, uint32_t nowMs) const {
  const Slot& s = slots_[slot];
  // A signed difference, so the clock may wrap.
  return s.connected || !s.read ||
         static_cast<int32_t>(nowMs - s.readAtMs) >= static_cast<int32_t>(kEmptySlotPeriodMs);
}

// Leaves the turn as it is; Take moves it on. With no slot read yet, successive readings try empty
// slots 0, 1, 2 and 3.
std::array<bool, XInputPads::kSlots> XInputPads::DueSlots(uint32_t nowMs) const {
  std::array<bool, kSlots> due{};
  for (int slot = 0; slot < kSlots; ++slot) due[slot] = slots_[slot].connected;
  for (int step = 0; step < kSlots; ++step) {
    const int slot = (nextEmpty_ + step) % kSlots;
    if (!slots_[slot].connected && Due(slot, nowMs)) {
      due[slot] = true;
      break;
    }
  }
  return due;
}

void XInputPads::Take(int slot, const XInputSlotState& state, uint32_t nowMs, InputSources& sources,
                      Keyboard& keyboard) {
  Slot& s = slots_[slot];
  // Tests the state before this reading, so it must come before the updates below: a slot just
  // found connected still passes the turn on.
  if (!s.connected) nextEmpty_ = (slot + 1) % kSlots;
  s.read = true;
  s.readAtMs = nowMs;
  if (!state.connected) {
    if (s.connected) sources.Unplug(keyboard, slot);
    s.connected = false;
    // A controller plugged in here later starts from a fresh PadKeys.
    s.keys = PadKeys{};
    return;
  }
  s.connected = true;
  sources.Report(keyboard, slot, s.keys.Keys(ReadingOf(state)));
}
