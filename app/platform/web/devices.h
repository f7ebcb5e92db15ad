// The page's other hands: game controllers through the Gamepad API (pads with the "standard"
// mapping) and a pointer on the game (a finger, a pen, the mouse with its button held), read in the
// page's loop and given to the keyboard model as key events at the next keyboard query.
#pragma once
#include <optional>

class InputSources;
class Keyboard;

namespace web_devices {

// Listens for the pointer on the canvas: the page neither scrolls nor zooms under it, the pointer
// is captured while down and takes the focus to the page, and a tap (down and up within 300 ms,
// moved less than 10 CSS pixels) is noted as a press of Enter; the page's end button
// (Module.page.pressEscape) as a press of Escape.
void Listen();
// Once an animation frame: the controllers are read (navigator.getGamepads), and `batMiddle` (none
// while no game runs) is where the pointer steers from until the next. A browser that refuses the
// Gamepad API leaves the keyboard and the pointer working, and says nothing.
void ReadFrame(std::optional<float> batMiddle);
// Inside a keyboard query: what was read goes to the model through `sources`, which the page keeps
// for its whole life, so a button held from one game into the next counts only once pressed again.
void Deliver(InputSources& sources, Keyboard& keyboard);

}  // namespace web_devices
