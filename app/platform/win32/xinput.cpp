// XInput loaded from the system folder and its slots read: see xinput.h. One state struct at
// file scope, as each platform file has; it belongs to the single thread that runs the game.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include "app/platform/win32/xinput.h"

#include <windows.h>
#include <xinput.h>

#include "app/platform/win32/system_library.h"
#include "app/platform/win32/xinput_pads.h"

// The pure part names XInput's button bits by number; pin them to the SDK's names here.
static_assert(xinput_buttons::kDpadLeft == XINPUT_GAMEPAD_DPAD_LEFT &&
              xinput_buttons::kDpadRight == XINPUT_GAMEPAD_DPAD_RIGHT);
static_assert(xinput_buttons::kStart == XINPUT_GAMEPAD_START &&
              xinput_buttons::kBack == XINPUT_GAMEPAD_BACK);
static_assert(xinput_buttons::kA == XINPUT_GAMEPAD_A && XInputPads::kSlots == XUSER_MAX_COUNT);

namespace {

using GetState = DWORD(WINAPI*)(DWORD slot, XINPUT_STATE* state);

struct XInputState {
  bool tried = false;  // loading was tried; it is not tried again each frame
  HMODULE dll = nullptr;
  GetState getState = nullptr;
  XInputPads pads;
};

XInputState loaded;

void Load() {
  loaded.tried = true;
  for (const wchar_t* name : {L"xinput1_4.dll", L"xinput9_1_0.dll"}) {
    HMODULE dll = LoadSystemLibrary(name);
    if (dll == nullptr) continue;
    // Through void(*)(): the one function-pointer cast GCC and MSVC both accept without a warning.
    const auto getState = reinterpret_cast<GetState>(
        reinterpret_cast<void (*)()>(GetProcAddress(dll, "XInputGetState")));
    if (getState != nullptr) {
      loaded.dll = dll;
      loaded.getState = getState;
      return;
    }
    FreeLibrary(dll);
  }
}

XInputSlotState ReadSlot(DWORD slot) {
  XINPUT_STATE reading{};
  if (loaded.getState(slot, &reading) != ERROR_SUCCESS) return XInputSlotState{};
  return XInputSlotState{true, reading.Gamepad.wButtons, reading.Gamepad.sThumbLX};
}

}  // namespace

namespace xinput {

void ReadPads(InputSources& sources, Keyboard& keyboard, uint32_t nowMs) {
  if (!loaded.tried) Load();
  if (loaded.getState == nullptr) return;
  const auto due = loaded.pads.DueSlots(nowMs);
  for (int slot = 0; slot < XInputPads::kSlots; ++slot) {
    if (due[slot])
      loaded.pads.Take(slot, ReadSlot(static_cast<DWORD>(slot)), nowMs, sources, keyboard);
  }
}

void Unload() {
  if (loaded.dll != nullptr) FreeLibrary(loaded.dll);
  loaded = XInputState{};
}

}  // namespace xinput
