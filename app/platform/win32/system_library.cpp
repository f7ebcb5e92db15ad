// Loading DLLs from the system folder only (system_library.h). Both calls are looked up at run
// time, so the exe still starts on a Windows 7 that lacks them.
#include "app/platform/win32/system_library.h"

#include <string>

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

// A build made with ORVANTA_OLD_LOADER takes the paths of a Windows 7 that lacks KB2533623 (neither
// SetDefaultDllDirectories nor LOAD_LIBRARY_SEARCH_SYSTEM32), which Wine always has: the Wine
// checks play that build beside planted DLLs. A release never sets it.
#ifdef ORVANTA_OLD_LOADER
constexpr bool kLoaderKnowsSearchFlags = false;
#else
constexpr bool kLoaderKnowsSearchFlags = true;
#endif

bool SearchSystemFolderOnly() {
  if (!kLoaderKnowsSearchFlags) return false;
  using SetDirectories = BOOL(WINAPI*)(DWORD);
  const auto setDirectories = reinterpret_cast<SetDirectories>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  return setDirectories != nullptr && setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
  if (kLoaderKnowsSearchFlags) {
    if (const HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
      return module;
    if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;  // the flag was taken: not there
  }
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::wstring path = std::wstring(folder, length) + L'\\' + name;
  // A full path is loaded from there alone; the altered search order finds its own imports in the
  // system folder too, rather than beside the exe.
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
