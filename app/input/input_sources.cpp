// The merging of several key holders into the keyboard model's events, and the devices' forgetting
// of keys held across an activation change. No platform code here.
#include "app/input/input_sources.h"

#include <algorithm>

namespace {
bool Recorded(int32_t code) {
  return code >= 1 && code < Keyboard::kCodes;
}
}  // namespace

void InputSources::Follow(const Keyboard& keyboard) {
  if (&keyboard != model_ || keyboard.releases() != releasesSeen_) LetGoOfHeld();
  Followed(keyboard);
}

// Only what was held when the model let go waits to be let go: a key a device presses after it
// (a pad's A on the end screen, read for the first time since) counts at once.
void InputSources::LetGoOfHeld() {
  keyboardHeld_.reset();
  for (Device& d : devices_) {
    d.ignored |= d.held;
    d.held.reset();
  }
}

void InputSources::Followed(const Keyboard& keyboard) {
  model_ = &keyboard;
  releasesSeen_ = keyboard.releases();
}

void InputSources::Choose(const KeyChoice& keys) {
  keys_ = keys;
  keyboardHeld_.reset();
}

void InputSources::KeyDown(Keyboard& keyboard, int32_t key) {
  Follow(keyboard);
  const std::optional<int32_t> code = keys_.GameKey(key);
  if (!code) return;
  if (Recorded(key)) {
    keyboardHeld_[key] = true;
    if (HeldByKeyboard(*code, key) || HeldByDevice(*code, nullptr)) return;
  }
  keyboard.KeyDown(*code);
}

void InputSources::KeyRepeat(Keyboard& keyboard, int32_t key) {
  if (const std::optional<int32_t> code = keys_.GameKey(key)) keyboard.KeyRepeat(*code);
}

void InputSources::KeyUp(Keyboard& keyboard, int32_t key) {
  Follow(keyboard);
  const std::optional<int32_t> code = keys_.GameKey(key);
  if (!code) return;
  if (Recorded(key)) {
    keyboardHeld_[key] = false;
    if (HeldByKeyboard(*code, key) || HeldByDevice(*code, nullptr)) return;
  }
  keyboard.KeyUp(*code);
}

void InputSources::Report(Keyboard& keyboard, int32_t device, const KeySet& held) {
  if (!active_) return;
  Follow(keyboard);
  Device& d = Find(device);
  if (d.rereading) {
    d.ignored = held;
    d.rereading = false;
  }
  d.ignored &= held;  // a key let go is no longer ignored: its next press counts
  const KeySet now = held & ~d.ignored;
  const KeySet changed = now ^ d.held;
  if (changed.none()) return;
  for (int32_t code = 1; code < Keyboard::kCodes; ++code) {
    if (!changed[code]) continue;
    d.held[code] = now[code];
    if (HeldByKeyboard(code, 0) || HeldByDevice(code, &d)) continue;
    if (now[code])
      keyboard.KeyDown(code);
    else
      keyboard.KeyUp(code);
  }
}

void InputSources::Unplug(Keyboard& keyboard, int32_t device) {
  Follow(keyboard);
  auto gone = std::find_if(devices_.begin(), devices_.end(),
                           [device](const Device& d) { return d.id == device; });
  if (gone == devices_.end()) return;
  const KeySet held = gone->held;
  devices_.erase(gone);
  for (int32_t code = 1; code < Keyboard::kCodes; ++code) {
    if (held[code] && !HeldByKeyboard(code, 0) && !HeldByDevice(code, nullptr))
      keyboard.KeyUp(code);
  }
}

void InputSources::Activate(Keyboard& keyboard) {
  ReleaseAll();
  active_ = true;
  keyboard.Activate();
  Followed(keyboard);
}

void InputSources::Regain(Keyboard& keyboard) {
  ReleaseAll(false);
  active_ = true;
  keyboard.Activate();
  Followed(keyboard);  // this release is the one just made: the devices' keys are pressed again
}

void InputSources::Deactivate(Keyboard& keyboard) {
  ReleaseAll();
  active_ = false;
  keyboard.Deactivate();
  Followed(keyboard);
}

void InputSources::Interrupt(Keyboard& keyboard) {
  ReleaseAll();
  keyboard.Deactivate();
  Followed(keyboard);
}

InputSources::Device& InputSources::Find(int32_t id) {
  for (Device& d : devices_) {
    if (d.id == id) return d;
  }
  // Adding a device may move the others in memory, so a Device reference must not be kept across
  // another call.
  devices_.push_back(Device{id, KeySet{}, KeySet{}, false});
  return devices_.back();
}

bool InputSources::HeldByDevice(int32_t code, const Device* except) const {
  return std::any_of(devices_.begin(), devices_.end(),
                     [&](const Device& d) { return &d != except && d.held[code]; });
}

bool InputSources::HeldByKeyboard(int32_t code, int32_t except) const {
  if (keyboardHeld_.none()) return false;
  for (int32_t key = 1; key < Keyboard::kCodes; ++key) {
    if (key != except && keyboardHeld_[key] && keys_.GameKey(key) == code) return true;
  }
  return false;
}

void InputSources::ReleaseAll(bool rereading) {
  keyboardHeld_.reset();
  for (Device& d : devices_) {
    d.held.reset();
    d.ignored.reset();
    d.rereading = rereading;
  }
}
