// The exe's delay-load helper (app/platform/win32/delay_load_helper.cpp) gives the caller its last
// error back: the first call of a delay-loaded function that leaves the error alone (gdi32's
// GetStockObject, user32's GetDoubleClickTime) finds the error as it was set before the call, not
// what loading the DLL and finding the function left behind (Wine's loader leaves 14007). Linked
// with the build's own delay-import libraries; exit status 0 when both errors were kept, and one
// line saying what each call found.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>

int main() {
  constexpr DWORD kSet = 1234;
  SetLastError(kSet);
  const HGDIOBJ brush = GetStockObject(BLACK_BRUSH);
  const DWORD afterGdi = GetLastError();
  SetLastError(kSet);
  const UINT time = GetDoubleClickTime();
  const DWORD afterUser = GetLastError();
  std::printf("gdi32 %s, last error %lu; user32 %u ms, last error %lu\n",
              brush != nullptr ? "brush" : "none", afterGdi, time, afterUser);
  return afterGdi == kSet && afterUser == kSet ? 0 : 1;
}
