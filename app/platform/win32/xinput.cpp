// XInput loaded from the system folder and its slots read: see xinput.h. One state struct at
// file scope, as each platform file has; it belongs to the single thread that runs the game.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include "app/platform/win32/xinput.h"

#include <windows.h>
#include <xinput.h>

#include <string>

#include "app/platform/win32/xinput_pads.h"

// The pure part names XInput's button bits by number; pin them to the SDK's names here.
static_assert(xinput_buttons::kDpadLeft == XINPUT_GAMEPAD_DPAD_LEFT && xinput_buttons::kDpadRight == XINPUT_GAMEPAD_DPAD_RIGHT);
static_assert(xinput_buttons::kStart == XINPUT_GAMEPAD_START && xinput_buttons::kBack == XINPUT_GAMEPAD_BACK);
static_assert(xinput_buttons::kA == XINPUT_GAMEPAD_A && XInputPads::kSlots == XUSER_MAX_COUNT);

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

namespace {

using GetState = DWORD(WINAPI*)(DWORD slot, XINPUT_STATE* state);

struct XInputState {
  bool tried = false;  // loading was tried; it is not tried again each frame
  HMODULE dll = nullptr;
  GetState getState = nullptr;
  XInputPads pads;
};

XInputState loaded;

// `name` from the system folder and nowhere else, so no DLL of that name beside the exe or in the
// current folder is ever loaded. LOAD_LIBRARY_SEARCH_SYSTEM32 needs an update Windows 7 may lack
// (it refuses the flag then): the full path from GetSystemDirectoryW does the same there.
HMODULE LoadFromSystemFolder(const wchar_t* name) {
  if (HMODULE dll = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) return dll;
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::wstring path = std::wstring(folder, length) + L"\\" + name;
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void Load() {
  loaded.tried = true;
  for (const wchar_t* name : {L"xinput1_4.dll", L"xinput9_1_0.dll"}) {
    HMODULE dll = LoadFromSystemFolder(name);
    if (dll == nullptr) continue;
    // Through void(*)(): the one function-pointer cast GCC and MSVC both accept without a warning.
    const auto getState = reinterpret_cast<GetState>(reinterpret_cast<void (*)()>(GetProcAddress(dll, "XInputGetState")));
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
  for (int slot = 0; slot < XInputPads::kSlots; ++slot) {
    if (loaded.pads.Due(slot, nowMs)) loaded.pads.Take(slot, ReadSlot(static_cast<DWORD>(slot)), nowMs, sources, keyboard);
  }
}

void Unload() {
  if (loaded.dll != nullptr) FreeLibrary(loaded.dll);
  loaded = XInputState{};
}

}  // namespace xinput
