// DLLs from Windows' own system folder and nowhere else: a DLL of the same name beside the exe (a
// Downloads folder holds whatever a browser saved there) is never loaded. Used for every DLL the
// game finds at run time, and for the delay-loaded imports (winmm, opengl32, imm32).
#pragma once
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// Makes the system folder the only place LoadLibrary looks for a DLL named without a path, for the
// whole process: the delay-loaded imports are found so. False where Windows lacks the call
// (Windows 7 without KB2533623); then the DLLs user32 loads by name and each delay-loaded DLL are
// loaded by their full paths first (platform::Startup), and Windows hands a later load by bare
// name the module already loaded.
bool SearchSystemFolderOnly();

// `name` (L"shcore.dll") loaded from the system folder, or null when it is not there. Asks with
// LOAD_LIBRARY_SEARCH_SYSTEM32, and where Windows refuses that flag (ERROR_INVALID_PARAMETER on
// Windows 7 without its update) by the full path GetSystemDirectoryW gives.
HMODULE LoadSystemLibrary(const wchar_t* name);
