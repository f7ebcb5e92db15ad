// The stack protector's guard and its failure for the MinGW build, in place of libssp's. libssp
// seeds its guard through CryptAcquireContext before main, which loads a chain of DLLs (rsaenh,
// crypt32, user32 and user32's own imm32) by bare name before the game can restrict the DLL
// search; this seeds it as Visual Studio's /GS runtime seeds its cookie, from the clocks, the
// process and thread ids and the stack's randomised address, with no DLL but kernel32.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

extern "C" {

// Read by every protected function's prologue and epilogue; set before any of them runs, by
// SeedStackGuard below. A fixed value until then, never 0.
uintptr_t __stack_chk_guard = 0x2b992ddfa23249d6ULL;

// A canary found overwritten: the stack was written past a buffer, and nothing on it can be
// trusted to return through. Ends the process at once, without unwinding, as /GS does (the fail-
// fast interrupt, code 2: a stack cookie's check; before Windows 8 the same instruction faults).
[[noreturn]] void __stack_chk_fail() {
  __asm__ volatile("int $0x29" : : "c"(2u));
  TerminateProcess(GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
  for (;;) {
  }
}

}  // extern "C"

namespace {

// Runs from the C runtime's start-up (not itself protected) before every other constructor, so no
// protected frame is live when the guard changes. Not protected itself, as it changes the guard.
__attribute__((constructor(101), optimize("no-stack-protector"))) void SeedStackGuard() {
  FILETIME time;
  GetSystemTimeAsFileTime(&time);
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  uint64_t seed = (static_cast<uint64_t>(time.dwHighDateTime) << 32) ^ time.dwLowDateTime;
  seed ^= static_cast<uint64_t>(GetCurrentProcessId()) << 32 ^ GetCurrentThreadId();
  seed ^= GetTickCount64() << 24 ^ static_cast<uint64_t>(counter.QuadPart) << 32 ^ counter.QuadPart;
  seed ^= reinterpret_cast<uintptr_t>(&seed);  // where the stack is, randomised by ASLR
  // A string overflow copies no zero byte, so it cannot write a guard whose low byte is zero.
  seed &= ~static_cast<uint64_t>(0xff);
  __stack_chk_guard = seed != 0 ? seed : 0x2b992ddfa2324900ULL;
}

}  // namespace
