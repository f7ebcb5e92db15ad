// Which of the X server's key presses the player made and which the server made itself, repeating
// a key held since before the window was activated. Pure: fed the X events that tell, in the order
// the server sent them; it knows no X library.
// Must not: press or release anything itself; the caller turns a verdict into a repeat.
#pragma once
#include <bitset>
#include <cstdint>

// X goes on auto-repeating a key that went down while another program had the focus, and SDL, which
// never saw that key go down, passes its first repeat on as a fresh press. Two signs tell them
// apart:
// - The raw key presses of XInput 2 (XI_RawKeyPress, selected on the root window). The server sends
//   one for every press the keyboard makes, wherever the focus is, just before the KeyPress it
//   delivers, and none for its own auto-repeats, nor for the keys a server sets down without a
//   press (Xwayland, given the keyboard with keys already held). A KeyPress with no raw press of
//   its key since the last focus change is a repeat: exact, as both come in the server's order.
// - Where raw presses never come (no XInput 2), the KeymapNotify that follows every FocusIn, which
//   shows the keys down at that moment: their presses count as repeats until they are let go.
//   Xwayland may set its held keys down after that pair, which only the first sign sees.
class KeyRepeats {
 public:
  static constexpr int kCodes = 256;  // X key codes, 8..255

  // `rawPresses`: the window gets the raw presses of every keyboard (XInput 2.1 and later, which
  // sends them whatever the focus or a grab), so theirs is the sign that holds.
  explicit KeyRepeats(bool rawPresses = false) : rawPresses_(rawPresses) {}

  // Any focus change of the window, a grab's included; `activation` when it changes which program
  // has the keys (a FocusIn or FocusOut that is not a grab's, nor the pointer's).
  void FocusChanged(bool activation);
  // The KeymapNotify after a FocusIn: 32 bytes, a bit for each key code that is down.
  void Keymap(const char* keys);
  void RawPress(int32_t code);
  // A KeyPress: whether it repeats a key the player did not press while the window had the focus.
  bool Press(int32_t code);
  void Release(int32_t code);

 private:
  static bool Valid(int32_t code) { return code >= 0 && code < kCodes; }

  bool rawPresses_;
  std::bitset<kCodes> pressedRaw_;        // a raw press came, its KeyPress not yet
  std::bitset<kCodes> heldAtActivation_;  // from the KeymapNotify, until let go
};
