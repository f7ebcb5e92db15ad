// The helper MinGW's delay-loaded imports call on their first use, in place of the C runtime's
// (libmingwex). dlltool's thunk (binutils 2.40) saves the integer argument registers around the
// helper but not xmm0-xmm3, where float arguments travel; the runtime's helper calls LoadLibrary
// and GetProcAddress, which may overwrite them, so the first call of glClearColor or glOrtho would
// get other numbers. This one keeps them, and loads the DLL from the system folder only
// (system_library.h) whatever the process's search order.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <delayimp.h>

#include <string>

#include "app/platform/win32/system_library.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;  // this exe's own image, as the linker lays it out

namespace {

// An address in the descriptor: an RVA (dlattrRva, as dlltool writes them) or a pointer.
template <typename T>
T* At(const ImgDelayDescr& descriptor, uintptr_t address) {
  const uintptr_t base =
      (descriptor.grAttrs & dlattrRva) != 0 ? reinterpret_cast<uintptr_t>(&__ImageBase) : 0;
  return reinterpret_cast<T*>(base + address);
}

// Nothing the game can do without a DLL Windows ships: ended as Visual Studio's helper ends it,
// with its exception codes for a missing module and a missing function.
[[noreturn]] void Fail(DWORD code) {
  RaiseException(code, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  ExitProcess(static_cast<UINT>(-1));
}

}  // namespace

// Binds the import whose address slot is `slot`, loading its DLL first if need be; returns the
// function, which the thunk then jumps to. Called only through __delayLoadHelper2 below. The last
// error is the caller's again on the way out, as with Visual Studio's helper: code that clears it
// before a call (SetLastError(0); CreateWindowExW(...)) reads that call's error, not the loading's.
extern "C" FARPROC ResolveDelayImport(const ImgDelayDescr* descriptor, FARPROC* slot) {
  constexpr DWORD kModuleNotFound = 0xC06D007E, kProcNotFound = 0xC06D007F;
  const DWORD callersError = GetLastError();
  auto* module = At<HMODULE>(*descriptor, descriptor->rvaHmod);
  if (*module == nullptr) {
    const char* name = At<const char>(*descriptor, descriptor->rvaDLLName);
    const std::wstring wide(name, name + lstrlenA(name));  // DLL names are ASCII
    const HMODULE loaded = LoadSystemLibrary(wide.c_str());
    if (loaded == nullptr) Fail(kModuleNotFound);
    *module = loaded;
  }
  auto* iat = At<FARPROC>(*descriptor, descriptor->rvaIAT);
  const auto* names = At<const IMAGE_THUNK_DATA>(*descriptor, descriptor->rvaINT);
  const IMAGE_THUNK_DATA& entry = names[slot - iat];
  FARPROC function = nullptr;
  if (IMAGE_SNAP_BY_ORDINAL(entry.u1.Ordinal)) {
    function = GetProcAddress(*module, MAKEINTRESOURCEA(IMAGE_ORDINAL(entry.u1.Ordinal)));
  } else {
    const auto* byName = At<const IMAGE_IMPORT_BY_NAME>(*descriptor, entry.u1.AddressOfData);
    function = GetProcAddress(*module, reinterpret_cast<const char*>(byName->Name));
  }
  if (function == nullptr) Fail(kProcNotFound);
  *slot = function;
  SetLastError(callersError);
  return function;
}

// The entry the thunks call: xmm0-xmm3 kept around ResolveDelayImport, which gets the thunk's two
// arguments (rcx, rdx) as they came. 0x68 bytes keep the stack 16-byte aligned at the call, with
// its 32 bytes of shadow space below the saved registers.
__asm__(R"(
  .text
  .globl __delayLoadHelper2
  .def __delayLoadHelper2; .scl 2; .type 32; .endef
__delayLoadHelper2:
  subq $0x68, %rsp
  movdqu %xmm0, 0x20(%rsp)
  movdqu %xmm1, 0x30(%rsp)
  movdqu %xmm2, 0x40(%rsp)
  movdqu %xmm3, 0x50(%rsp)
  call ResolveDelayImport
  movdqu 0x20(%rsp), %xmm0
  movdqu 0x30(%rsp), %xmm1
  movdqu 0x40(%rsp), %xmm2
  movdqu 0x50(%rsp), %xmm3
  addq $0x68, %rsp
  ret
)");
