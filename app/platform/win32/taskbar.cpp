// The taskbar told of full screen: see taskbar.h. One state struct at file scope, as the platform
// keeps its own; it belongs to the thread that made the window, which COM is started on.
#include "app/platform/win32/taskbar.h"

#include <objbase.h>
#include <shobjidl.h>

#include "app/platform/win32/system_library.h"

namespace win32_taskbar {

namespace {

using StartCom = HRESULT(WINAPI*)(void*, DWORD);
using CreateObject = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
using EndCom = void(WINAPI*)();

struct TaskbarState {
  bool tried = false;  // looked for once; a taskbar that is not there is not asked for again
  HMODULE ole32 = nullptr;
  bool comStarted = false;  // CoInitializeEx succeeded here and is to be undone
  ITaskbarList2* list = nullptr;
};

TaskbarState taskbar;

template <typename Function>
Function Find(const char* name) {
  // Through void(*)(): the one function-pointer cast GCC and MSVC both accept without a warning.
  return reinterpret_cast<Function>(
      reinterpret_cast<void (*)()>(GetProcAddress(taskbar.ole32, name)));
}

ITaskbarList2* List() {
  if (taskbar.tried) return taskbar.list;
  taskbar.tried = true;
  taskbar.ole32 = LoadSystemLibrary(L"ole32.dll");
  if (taskbar.ole32 == nullptr) return nullptr;
  const auto startCom = Find<StartCom>("CoInitializeEx");
  const auto createObject = Find<CreateObject>("CoCreateInstance");
  if (startCom == nullptr || createObject == nullptr) return nullptr;
  // A single-threaded apartment, as the shell's objects expect; the game's thread pumps messages.
  taskbar.comStarted =
      SUCCEEDED(startCom(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  ITaskbarList2* list = nullptr;
  if (FAILED(createObject(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList2,
                          reinterpret_cast<void**>(&list))) ||
      list == nullptr)
    return nullptr;
  if (FAILED(list->HrInit())) {
    list->Release();
    return nullptr;
  }
  taskbar.list = list;
  return list;
}

}  // namespace

void MarkFullScreen(HWND window, bool full) {
  if (ITaskbarList2* list = List()) list->MarkFullscreenWindow(window, full ? TRUE : FALSE);
}

void Release() {
  if (taskbar.list != nullptr) taskbar.list->Release();
  if (taskbar.comStarted) {
    if (const auto endCom = Find<EndCom>("CoUninitialize")) endCom();
  }
  taskbar = TaskbarState{};
}

}  // namespace win32_taskbar
