// The platform seam on Windows, with nothing but what Windows ships: user32 for the window and its
// messages, gdi32 and opengl32 for the WGL context, winmm for the 1 ms clock, kernel32 for the rest.
// Owns the window, its device and GL contexts and the timer resolution; knows no rule of play.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <mmsystem.h>  // timeBeginPeriod, timeGetTime: left out by WIN32_LEAN_AND_MEAN

#include <string>

#include "app/keyboard.h"
#include "app/platform.h"

namespace {

constexpr wchar_t kClassName[] = L"OrvantaWindow";
// A fixed frame: caption, window menu and close box; no sizing border, no minimise or maximise box.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = 0;

// Everything the window procedure must reach. Windows calls WndProc with nothing but the window
// handle, so this state lives at file scope; it belongs to the single thread that made the window.
struct Win32State {
  HINSTANCE instance = nullptr;
  bool classRegistered = false;
  HWND window = nullptr;
  HDC dc = nullptr;
  HGLRC context = nullptr;
  bool timerPeriodHeld = false;
  bool active = false;            // this program owns the foreground (WM_ACTIVATEAPP)
  Keyboard* keyboard = nullptr;   // set only while PumpMessages runs
};
Win32State win32;

std::wstring Widen(const char* utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (length <= 1) return std::wstring();
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
  wide.resize(static_cast<size_t>(length - 1));
  return wide;
}

// "what: why", with why in Windows' own words for the last error (in the user's language), so a
// player's report names the cause. Some calls fail without setting an error; then only "what".
std::string Failure(const char* what) {
  const DWORD code = GetLastError();
  if (code == 0) return what;
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
      0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason;
  if (length > 0) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    reason.resize(static_cast<size_t>(bytes));
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), reason.data(), bytes, nullptr, nullptr);
    LocalFree(text);
  }
  // System messages end in ".\r\n"; the error is one line.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ' ||
                             reason.back() == '.')) {
    reason.pop_back();
  }
  if (reason.empty()) reason = "Windows error " + std::to_string(code);
  return std::string(what) + ": " + reason;
}

// Windows reports both Shift keys as VK_SHIFT, both Ctrl keys as VK_CONTROL and both Alt keys as
// VK_MENU; the game's key codes give each side its own code (160..165). The two Shift keys share
// the extended bit and differ only in their scan code, which MapVirtualKey turns into the sided
// code; right Ctrl and right Alt (AltGr) are the extended variants of their left keys.
int32_t KeyCode(WPARAM virtualKey, LPARAM lParam) {
  const UINT scanCode = static_cast<UINT>((lParam >> 16) & 0xFF);
  const bool extended = (lParam & (1L << 24)) != 0;
  switch (virtualKey) {
    case VK_SHIFT: {
      const UINT sided = MapVirtualKeyW(scanCode, MAPVK_VSC_TO_VK_EX);
      return sided == VK_RSHIFT ? VK_RSHIFT : VK_LSHIFT;
    }
    case VK_CONTROL:
      return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
      return extended ? VK_RMENU : VK_LMENU;
    default:
      return static_cast<int32_t>(virtualKey);
  }
}

void RecordKey(UINT message, WPARAM wParam, LPARAM lParam) {
  if (win32.keyboard == nullptr) return;  // before the keyboard model starts, or on the way out
  const int32_t code = KeyCode(wParam, lParam);
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
    // Bit 30 is the key's previous state: set on the repeats Windows sends while a key stays down.
    win32.keyboard->KeyDown(code, (lParam & (1L << 30)) != 0);
  } else {
    win32.keyboard->KeyUp(code);
  }
}

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The close box, the window menu's Close and Alt+F4 all arrive here; the game ends only by
      // its own rules, so the request is answered and nothing happens.
      return 0;
    case WM_PAINT:
      // Nothing is redrawn until the next frame is presented; without validating, Windows would
      // keep sending WM_PAINT and the queue would never drain.
      ValidateRect(window, nullptr);
      return 0;
    case WM_SYSCOMMAND:
      // Windows sends these to the active window before it starts the screen saver or switches
      // the monitor off; answering them without DefWindowProc refuses. The low four bits of
      // wParam are Windows' own. (Wine never sends them: the X server's blanking is its own.)
      if (win32.active && ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER)) {
        return 0;
      }
      // Alt or F10 pressed and let go alone (lParam 0) would put the window menu into keyboard
      // mode: a modal loop inside DispatchMessage that stops the game, without anything on the
      // screen to show why, until the next key or click. Alt+Space (lParam ' ') still opens the
      // window menu. (Under Wine a lone Alt did not stop the game even without this; on Windows it does.)
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0) return 0;
      break;
    case WM_ACTIVATEAPP:
      win32.active = wParam != 0;
      // A key let go while another program had the keyboard sends its key-up there, not here;
      // and a key still held on return only repeats, with the previous-state bit set, so it
      // counts as neither held nor pressed until it is let go and pressed again.
      if (win32.keyboard != nullptr) win32.keyboard->ReleaseAll();
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
      RecordKey(message, wParam, lParam);
      // DefWindowProc still sees the system keys: Alt+F4 becomes a close request (ignored above)
      // and Alt+Space opens the window menu, as in every Windows program.
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterWindowClass(std::string& error) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // OpenGL keeps the pixel format in the device context, so the window needs a DC of its own
  // that stays valid from GetDC to the end of the run.
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = WndProc;
  windowClass.hInstance = win32.instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // The icon is resource 1 of app/orvanta.rc. Both sizes are loaded from it, each at the size the
  // system draws it (32 for Alt+Tab and the taskbar, 16 for the caption at 100 %), so Windows
  // picks the drawing made for that size instead of shrinking the large one. Shared icons from
  // the exe's resources need no freeing.
  constexpr WORD kIconId = 1;
  windowClass.hIcon = static_cast<HICON>(LoadImageW(win32.instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(win32.instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  windowClass.hbrBackground = nullptr;  // no erase: OpenGL owns every client pixel
  windowClass.lpszClassName = kClassName;
  if (RegisterClassExW(&windowClass) == 0) {
    error = Failure("cannot register the window class");
    return false;
  }
  win32.classRegistered = true;
  return true;
}

bool CreateGameWindow(const platform::WindowRequest& wanted, std::string& error) {
  // The frame is sized around the client area, so the client area is exactly width x height and
  // its top-left corner lands on (left, top) on the screen.
  RECT frame{wanted.left, wanted.top, wanted.left + wanted.width, wanted.top + wanted.height};
  if (!AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle)) {
    error = Failure("cannot size the window");
    return false;
  }
  const std::wstring caption = Widen(wanted.caption);
  win32.window = CreateWindowExW(kExStyle, kClassName, caption.c_str(), kStyle, frame.left, frame.top,
                                 frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                 win32.instance, nullptr);
  if (win32.window == nullptr) {
    error = Failure("cannot open the window");
    return false;
  }
  win32.dc = GetDC(win32.window);
  if (win32.dc == nullptr) {
    error = Failure("cannot get the window's device context");
    return false;
  }
  return true;
}

bool SetGlPixelFormat(std::string& error) {
  PIXELFORMATDESCRIPTOR wanted{};
  wanted.nSize = sizeof wanted;
  wanted.nVersion = 1;
  wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  wanted.iPixelType = PFD_TYPE_RGBA;
  // The desktop's own depth: the window never changes the display mode. Depth, stencil, alpha and
  // accumulation stay 0: the game needs none of them.
  wanted.cColorBits = static_cast<BYTE>(GetDeviceCaps(win32.dc, BITSPIXEL));
  wanted.iLayerType = PFD_MAIN_PLANE;
  // Not every WGL and GDI call sets the last error when it fails; a stale one would name a wrong cause.
  SetLastError(0);
  const int format = ChoosePixelFormat(win32.dc, &wanted);
  if (format == 0) {
    error = Failure("cannot find an OpenGL pixel format");
    return false;
  }
  // ChoosePixelFormat only proposes; the format it returns may differ from the request, and is
  // what SetPixelFormat must be given together with its own description.
  PIXELFORMATDESCRIPTOR chosen{};
  DescribePixelFormat(win32.dc, format, sizeof chosen, &chosen);
  SetLastError(0);
  if (!SetPixelFormat(win32.dc, format, &chosen)) {
    error = Failure("cannot set the OpenGL pixel format");
    return false;
  }
  return true;
}

bool MakeGlContext(std::string& error) {
  SetLastError(0);
  win32.context = wglCreateContext(win32.dc);
  if (win32.context == nullptr) {
    error = Failure("cannot make the OpenGL context");
    return false;
  }
  SetLastError(0);
  if (!wglMakeCurrent(win32.dc, win32.context)) {
    error = Failure("cannot make the OpenGL context current");
    return false;
  }
  return true;
}

// Frames are paced by the sleeping timer, not by the display, so the swap must not wait for the
// vertical retrace. Only the WGL_EXT_swap_control extension can say so, and it can only be asked
// for with a current context; without it the driver's own setting applies.
void TurnOffVsync() {
  using SwapIntervalProc = BOOL(WINAPI*)(int);
  const PROC proc = wglGetProcAddress("wglSwapIntervalEXT");
  // Some drivers answer an unknown name with 1, 2, 3 or -1 instead of NULL.
  const auto raw = reinterpret_cast<INT_PTR>(proc);
  if (raw == 0 || raw == 1 || raw == 2 || raw == 3 || raw == -1) return;
  // Through void(*)(): the one function-pointer cast GCC and MSVC both accept without a warning.
  const auto swapInterval = reinterpret_cast<SwapIntervalProc>(reinterpret_cast<void (*)()>(proc));
  swapInterval(0);
}

void CloseGameWindow() {
  if (win32.context != nullptr) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(win32.context);
    win32.context = nullptr;
  }
  if (win32.dc != nullptr) {
    ReleaseDC(win32.window, win32.dc);
    win32.dc = nullptr;
  }
  if (win32.window != nullptr) {
    DestroyWindow(win32.window);
    win32.window = nullptr;
  }
  if (win32.classRegistered) {
    UnregisterClassW(kClassName, win32.instance);
    win32.classRegistered = false;
  }
}

bool WriteTo(HANDLE handle, const std::string& text) {
  DWORD written = 0;
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    // A console shows UTF-16 correctly whatever its code page.
    const std::wstring wide = Widen(text.c_str());
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
  }
  return WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
}

}  // namespace

namespace platform {

void Startup() {
  win32.instance = GetModuleHandleW(nullptr);
  // The frame schedule sleeps in whole milliseconds; Windows' default timer tick of about 15.6 ms
  // would turn every 16 ms sleep into 31 ms. Given back in Shutdown. (Windows 11 may ignore the
  // request while the window is minimised or hidden; nothing is seen then anyway. Wine sleeps on
  // the host's fine-grained timers whatever is asked.)
  win32.timerPeriodHeld = timeBeginPeriod(1) == TIMERR_NOERROR;
}

bool OpenWindow(const WindowRequest& wanted, std::string& error) {
  if (win32.window != nullptr) {
    error = "cannot open the window: it is already open";
    return false;
  }
  if (RegisterWindowClass(error) && CreateGameWindow(wanted, error) && SetGlPixelFormat(error) &&
      MakeGlContext(error)) {
    TurnOffVsync();
    // Made hidden and shown only now, so a window whose GL context cannot be made never flashes up.
    ShowWindow(win32.window, SW_SHOW);
    return true;
  }
  CloseGameWindow();
  return false;
}

void PumpMessages(Keyboard& keyboard) {
  win32.keyboard = &keyboard;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // TranslateMessage makes the WM_SYSCHAR that lets Alt+Space open the window menu.
    TranslateMessage(&message);
    // Dragging the window or opening its menu runs a modal loop inside DispatchMessage; the game
    // stands still until it returns, as any single-threaded Windows program does.
    DispatchMessageW(&message);
  }
  win32.keyboard = nullptr;
}

void SwapBuffers() { ::SwapBuffers(win32.dc); }

uint32_t Milliseconds() { return timeGetTime(); }

void Sleep(int32_t ms) {
  if (ms > 0) ::Sleep(static_cast<DWORD>(ms));
}

void Shutdown() {
  CloseGameWindow();
  if (win32.timerPeriodHeld) {
    timeEndPeriod(1);
    win32.timerPeriodHeld = false;
  }
}

void WriteErrorLine(const std::string& line) {
  const std::string text = line + "\r\n";
  // Started with its standard error redirected (a pipe, a file, or Wine run from a shell), the
  // program has a handle to write to although it is a GUI program.
  const HANDLE inherited = GetStdHandle(STD_ERROR_HANDLE);
  if (inherited != nullptr && inherited != INVALID_HANDLE_VALUE && GetFileType(inherited) != FILE_TYPE_UNKNOWN &&
      WriteTo(inherited, text)) {
    return;
  }
  // Started from a console, a GUI program is given none: it borrows its parent's console. cmd.exe
  // does not wait for GUI programs, so the line may appear after its next prompt.
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from Explorer: nobody to tell
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
  if (console != INVALID_HANDLE_VALUE) {
    WriteTo(console, text);
    CloseHandle(console);
  }
  FreeConsole();
}

}  // namespace platform

// The Windows entry point of a GUI-subsystem program. MSVC calls it directly; MinGW's runtime
// calls its own main, which calls this. The command line is not used.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return OrvantaMain(); }
