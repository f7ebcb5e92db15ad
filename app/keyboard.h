// The keyboard model: a held flag and a press count for every key code 0..255.
// Pure state, fed by the platform's key and activation messages; knows no window and no clock.
// Whoever listens (the window layer, when a game is recorded) hears every event it takes.
#pragma once
#include <cstdint>
#include <functional>

// The events the keyboard model takes, in the words a key script uses for them.
enum class EventKind { kDown, kUp, kRepeat, kActivate, kDeactivate };

class Keyboard {
 public:
  static constexpr int kCodes = 256;

  // A key-down message: a real press of a key that is not held makes it held and counts one
  // press. Codes outside 1..255 are not recorded.
  void KeyDown(int32_t code);
  // A key-down message the system marks as an auto-repeat of a held key: it changes nothing.
  void KeyRepeat(int32_t code);
  void KeyUp(int32_t code);
  // The program was activated or deactivated: every key released, every count zeroed, so a key
  // held across a switch of programs is not seen as held on return. Two events, told apart for
  // the listener; the model treats them alike.
  void Activate();
  void Deactivate();
  // Every key released and every count zeroed, as the model starts; no event, nobody hears it.
  void ReleaseAll();
  // How many times every key was released (ReleaseAll, Activate, Deactivate): whoever feeds the
  // model learns from it that what it passed on as held is held no more.
  uint64_t releases() const { return releases_; }

  bool Held(int32_t code) const;
  int32_t Presses(int32_t code) const;
  // Returns the presses since the previous take of this key and sets them to 0.
  int32_t TakePresses(int32_t code);

  // Hears every event taken from now on, whatever its code (code 0 for activation and
  // deactivation); empty: nobody listens.
  using Listener = std::function<void(EventKind kind, int32_t code)>;
  void SetListener(Listener listener) { listener_ = std::move(listener); }

 private:
  void Tell(EventKind kind, int32_t code) {
    if (listener_) listener_(kind, code);
  }

  bool held_[kCodes] = {};
  int32_t presses_[kCodes] = {};
  Listener listener_;
  uint64_t releases_ = 0;
};
