// Several holders of the same keys merged into the keyboard model's events: the keyboard, each game
// controller, a pointer on the page. A key goes down in the model when its first holder presses it
// and up when its last lets go, so a press counts once however many hold the key (A and Left
// both steer left by default). The keyboard's keys become the model's through the key choice
// (key_choice.h: by their place on the keyboard); the devices' are the model's already. Pure: the
// platforms feed it, it feeds the model, and it knows no device.
//
// The rules every platform keeps in feeding it:
// - Device ids. The keyboard has none (its own calls). A controller's id is 0 or above, the
//   platform's own number for it: SDL's joystick instance id (a controller plugged in again gets a
//   new one), XInput's slot 0..3, the Gamepad API's index. A pointer is -1, the browser's only one.
//   A new kind of device takes ids of its own, below -1, so no two holders ever share one.
// - Read cadence. The keyboard's messages come as the platform pumps them, at every keyboard query
//   (up to four a frame). SDL reports its controllers at every pump too, from the copy of their
//   state its event pump keeps; Windows reads XInput once a frame, at the first pump after a shown
//   frame, or every 16 ms on a screen that shows none (the verdict's), an empty slot one reading in
//   turn; the browser reads its pads and its pointer once an animation frame and reports them at
//   the next keyboard query. None is read while inactive.
// - Keys by position, on every platform. Codes are Windows virtual-key codes: the US layout's code
//   for the key's place, whatever the layout types there. SDL takes the scancode, the browser
//   KeyboardEvent.code (a key with no code it knows, from an on-screen keyboard say, by its
//   keyCode, the letter), Windows the scan code for the letter, digit and punctuation keys (win32/
//   key_places.h) and its own code for the rest. So `--keys j,l,k,q` are the same four keys on a
//   QWERTY, AZERTY or Dvorak keyboard, and the game's own keys (the arrows, Enter, Escape, F11) are
//   the same under every layout.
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
  // An activation that the devices themselves bring (a page that takes the focus when a finger or
  // the mouse goes down on it): every key released as by Activate, the keyboard's keys forgotten,
  // but what the devices hold is pressed again at their next reading, so the finger that focused
  // the page steers at once.
  void Regain(Keyboard& keyboard);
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
  // The model released every key since the last event (the window's start, or whatever else
  // releases it), or another model is fed: what was passed on as held is let go here too, and a
  // device's key still held counts only once let go and pressed again, so it gives no key-up
  // without its key-down and holds no key of the keyboard's.
  void Follow(const Keyboard& keyboard);
  void LetGoOfHeld();
  void Followed(const Keyboard& keyboard);
  Device& Find(int32_t id);
  // Whether anyone but the keyboard, or `device` when not null, holds `code`.
  bool HeldByDevice(int32_t code, const Device* except) const;
  // Whether a key of the keyboard other than `except` holds the model's `code`.
  bool HeldByKeyboard(int32_t code, int32_t except) const;
  // `rereading`: the devices' next readings hold nothing (their keys wait to be let go).
  void ReleaseAll(bool rereading = true);

  KeyChoice keys_;
  KeySet keyboardHeld_;  // by the keyboard's codes
  std::vector<Device> devices_;
  bool active_ = true;
  const Keyboard* model_ = nullptr;  // the model fed last
  uint64_t releasesSeen_ = 0;        // its releases then
};
