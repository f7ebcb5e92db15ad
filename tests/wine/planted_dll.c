/* A DLL planted beside orvanta.exe under the name of one the game uses (winmm.dll, say), as a
   browser may have saved one into a Downloads folder. Exports nothing; if any process ever loads
   it, its DllMain leaves a mark: a file named after the DLL's own path with ".loaded" added. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) {
    wchar_t mark[MAX_PATH + 8];
    DWORD length = GetModuleFileNameW(self, mark, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
      lstrcatW(mark, L".loaded");
      HANDLE file = CreateFileW(mark, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
      if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
  }
  return TRUE;
}
