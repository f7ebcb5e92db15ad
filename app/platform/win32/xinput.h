// XInput on Windows: the DLL loaded at run time from the system folder only (xinput1_4.dll, which
// Windows ships from 8 on, else xinput9_1_0.dll, which every Windows from 7 has), so the exe gains
// no import and nothing to ship, and the due slots read into the merged key holders
// (xinput_pads.h decides which are due).
#pragma once
#include <cstdint>

class InputSources;
class Keyboard;

namespace xinput {

// Reads the slots due at `nowMs` into `sources`, loading XInput the first time; where no XInput DLL
// loads, nothing is read and the keyboard plays alone.
void ReadPads(InputSources& sources, Keyboard& keyboard, uint32_t nowMs);
// Lets the DLL go; the next ReadPads loads it again.
void Unload();

}  // namespace xinput
