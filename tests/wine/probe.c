/* A second Windows program in the game's Wine prefix that looks at the game's window the way
   Windows sees it, and makes the close requests a player can make. Touches nothing else.
     probe geometry  ->  "client X Y W H" and the frame's style flags, one per line
     probe frame     ->  "frame LEFT TOP RIGHT BOTTOM": the whole window on the screen, caption
   included probe close     ->  WM_CLOSE, then the window menu's Close (WM_SYSCOMMAND SC_CLOSE)
     probe menu      ->  "menu 1" while the game's thread runs a menu's modal loop, else "menu 0"
     probe place X Y [W H]  ->  moves the window there (and sizes it), as another program may
     probe displaychange    ->  sends the window WM_DISPLAYCHANGE, as Windows does after a change of
                       resolution or of the monitors, with the screen's size as it is
   Exit status 0, or 1 when the window is not there or does not answer. The class cursor is not
   looked at: Wine, unlike Windows, answers GetClassLongPtr(GCLP_HCURSOR) for another process's
   window with 0. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int Geometry(HWND window) {
  RECT client;
  POINT origin = {0, 0};
  LONG style = GetWindowLongW(window, GWL_STYLE);
  if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin)) return 1;
  printf("client %ld %ld %ld %ld\n", origin.x, origin.y, client.right - client.left,
         client.bottom - client.top);
  printf("caption %d\n", (style & WS_CAPTION) == WS_CAPTION);
  printf("sysmenu %d\n", (style & WS_SYSMENU) != 0);
  printf("sizing %d\n", (style & WS_THICKFRAME) != 0);
  printf("minimize %d\n", (style & WS_MINIMIZEBOX) != 0);
  printf("maximize %d\n", (style & WS_MAXIMIZEBOX) != 0);
  printf("visible %d\n", (style & WS_VISIBLE) != 0);
  printf("shown %s\n", IsIconic(window) ? "minimized" : IsZoomed(window) ? "maximized" : "normal");
  return 0;
}

static int Frame(HWND window) {
  RECT outer;
  if (!GetWindowRect(window, &outer)) return 1;
  printf("frame %ld %ld %ld %ld\n", outer.left, outer.top, outer.right, outer.bottom);
  return 0;
}

static int Menu(HWND window) {
  GUITHREADINFO info;
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, NULL), &info)) return 1;
  printf("menu %d\n",
         (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) != 0);
  return 0;
}

static int Close(HWND window) {
  DWORD_PTR answer = 0;
  if (!PostMessageW(window, WM_CLOSE, 0, 0)) return 1;
  /* Sent, not posted: it waits until the game's next message pump takes it (every frame). */
  if (!SendMessageTimeoutW(window, WM_SYSCOMMAND, SC_CLOSE, 0, SMTO_ABORTIFHUNG, 5000, &answer))
    return 1;
  printf("closed\n");
  return 0;
}

static int Place(HWND window, int argc, char** argv) {
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (argc == 4 ? SWP_NOSIZE : 0);
  int width = argc == 6 ? atoi(argv[4]) : 0, height = argc == 6 ? atoi(argv[5]) : 0;
  if (!SetWindowPos(window, NULL, atoi(argv[2]), atoi(argv[3]), width, height, flags)) return 1;
  printf("placed\n");
  return 0;
}

static int DisplayChange(HWND window) {
  DWORD_PTR answer = 0;
  LPARAM size = MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  if (!SendMessageTimeoutW(window, WM_DISPLAYCHANGE, 32, size, SMTO_ABORTIFHUNG, 5000, &answer))
    return 1;
  printf("sent\n");
  return 0;
}

int main(int argc, char** argv) {
  HWND window = FindWindowW(NULL, L"Orvanta");
  if (window == NULL) {
    fprintf(stderr, "probe: no window captioned Orvanta\n");
    return 1;
  }
  if (argc == 2 && strcmp(argv[1], "geometry") == 0) return Geometry(window);
  if (argc == 2 && strcmp(argv[1], "close") == 0) return Close(window);
  if (argc == 2 && strcmp(argv[1], "menu") == 0) return Menu(window);
  if (argc == 2 && strcmp(argv[1], "frame") == 0) return Frame(window);
  if ((argc == 4 || argc == 6) && strcmp(argv[1], "place") == 0) return Place(window, argc, argv);
  if (argc == 2 && strcmp(argv[1], "displaychange") == 0) return DisplayChange(window);
  fprintf(stderr, "usage: probe geometry|frame|close|menu|place X Y [W H]|displaychange\n");
  return 1;
}
