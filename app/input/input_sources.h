// Several holders of the same keys merged into the keyboard model's events: the keyboard, each game
// controller, a pointer on the page. A key goes down in the model when its first holder presses it
// and up when its last lets go, so a press counts once however many hold the key (A and Left
// both steer left by default). The keyboard's keys become the model's through the key choice
// (key_choice.h: by their place on the keyboard); the devices' are the model's already. Pure: the
// platforms feed it, it feeds the model, and it knows no device.
#pragma once
#include <bitset>
#include <cstdint>
#include <vector>

#include "app/input/key_choice.h"
#include "app/keyboard.h"

// The keys one holder holds, by code.
using KeySet = std::bitset<Keyboard::kCodes>;

class InputSources {
 public:
  // The keys that play the game's from now on (the defaults until then); none is held.
  void Choose(const KeyChoice& keys);
  const KeyChoice& keys() const { return keys_; }

  // The keyboard's own messages, by the keyboard's codes. Each is passed on to the model as the
  // key choice names it, as it comes (a lost key-up's second down, an up of a key never seen down,
  // every repeat, codes outside 1..255), except a down or an up of a key that another key or some
  // device holds too: the model has that key down already and keeps it so. A key the choice
  // silences (an arrow when other keys steer) passes nothing on.
  void KeyDown(Keyboard& keyboard, int32_t key);
  void KeyRepeat(Keyboard& keyboard, int32_t key);
  void KeyUp(Keyboard& keyboard, int32_t key);
  // The keyboard's keys held now, by the keyboard's codes (not the model's).
  const KeySet& keyboardKeys() const { return keyboardHeld_; }

  // A device that says what it holds each time it is read (a game controller, a pointer), known by
  // an id of the platform's choosing: `held` is every key it holds now. The first reading after an
  // activation or a deactivation holds nothing: whatever it shows held then was pressed while the
  // game was not looking, and counts only once let go and pressed again, as a held key's
  // auto-repeats do. Ignored while the game is not active.
  void Report(Keyboard& keyboard, int32_t device, const KeySet& held);
  // The device is gone: what it held is let go.
  void Unplug(Keyboard& keyboard, int32_t device);

  // The model's activation and deactivation: every key of every holder released.
  void Activate(Keyboard& keyboard);
  void Deactivate(Keyboard& keyboard);
  // The model's deactivation while the program stays in front (the window's own modal loop, which
  // reads the key messages itself): every key released as by Deactivate, but devices are read on,
  // their keys still held counting only once let go and pressed again.
  void Interrupt(Keyboard& keyboard);
  // Whether devices are to be read: from the start, and again from an activation until the next
  // deactivation.
  bool active() const { return active_; }

 private:
  struct Device {
    int32_t id;
    KeySet held;     // passed on to the model as held
    KeySet ignored;  // held since before the last activation change, until let go
    bool rereading;  // the next reading's held keys are all ignored
  };
  Device& Find(int32_t id);
  // Whether anyone but the keyboard, or `device` when not null, holds `code`.
  bool HeldByDevice(int32_t code, const Device* except) const;
  // Whether a key of the keyboard other than `except` holds the model's `code`.
  bool HeldByKeyboard(int32_t code, int32_t except) const;
  void ReleaseAll();

  KeyChoice keys_;
  KeySet keyboardHeld_;  // by the keyboard's codes
  std::vector<Device> devices_;
  bool active_ = true;
};
