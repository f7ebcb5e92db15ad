// The seam to the operating system. Each platform implements exactly these functions, and the build
// links one of them: app/platform/sdl/ (Linux), app/platform/win32/ (Windows), app/platform/web/
// (the browser, whose page calls the frames and whose sleep only notes its tick), and the replay
// tool's virtual platform (app/platform/virtual/platform.cpp). No rule of play lives behind this
// seam: only the command line's words and the files they name, the window with its GL context,
// messages, clock and sleep. What each function asks of a platform, and the table of which does
// what: docs/platforms.md; a new one starts from app/platform/template/.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/input/key_choice.h"

class Keyboard;

namespace platform {

struct WindowRequest {
  const char* caption;  // taken when the window is made
  int32_t width;        // the game's frame, pixels; the client area is this times the scale
  int32_t height;
  // Where the client area's top-left corner goes, times the scale: from the top-left corner of the
  // primary monitor's work area where the system has one that excludes the taskbar (Windows), else
  // of the screen; further right and down where the frame's border or caption needs the room. A
  // window that would then reach past the work area is moved up and left to fit.
  int32_t left;
  int32_t top;
  // The scale the player asked for (1 and above, whole or not), or 0 for the display's own
  // (window_scale.h): either way lowered until the framed window fits the work area.
  double scale;
  // Start in full screen (ToggleFullScreen): the window is made as above, then covers its monitor.
  bool fullScreen = false;
  // The keys of the keyboard that play the game's (key_choice.h), from the window's first message
  // on.
  KeyChoice keys = {};
};

// The words of the command line after the program's own name, in UTF-8, from main's arguments or
// (Windows, whose main gets them in the ANSI code page) from the system's own command line.
std::vector<std::string> Arguments(int argc, char** argv);

// Process-wide services the game holds for the whole run (the clock's origin, a 1 ms timer
// resolution where the OS needs asking), and on Unix a write to a closed pipe made a failed write
// rather than the signal that would end the process without a word. Called once, first of all,
// before the command line is answered; opens no window and needs no display.
void Startup();

// Makes the window described by `wanted`, shows it, and makes a double-buffered RGBA OpenGL context
// for it current on this thread with swap interval 0 where the driver allows. On failure returns
// false and sets `error` to one line naming what failed; nothing is left open then.
bool OpenWindow(const WindowRequest& wanted, std::string& error);

// The whole number the frame is first enlarged by, each pixel a block of that many pixels square:
// ShownScale where that is whole, else the next whole number above it (draw/shown_size.h). 1 before
// the window opens; on Windows it follows the window to a monitor of another DPI; in the browser,
// the size the page shows the canvas at, which the browser smooths the enlarged frame down to.
int32_t WindowScale();

// The scale the frame is shown at, whole or not (draw/shown_size.h): the client area is the
// requested width x height times it, rounded. 1 before the window opens; on Windows it follows the
// window to a monitor of another DPI. The browser's is its WindowScale
// (app/platform/shared/shown_whole_scale.cpp).
double ShownScale();

// Changes the open window's caption to `caption` (UTF-8); with no window open, nothing. The web
// page has no caption of its own: its line says what a caption would.
void SetCaption(const std::string& caption);

// The GL drawable's size in pixels, the client area's: in full screen the whole monitor, in which
// the picture is centred (draw/picture_place.h). It follows a change of size as soon as the system
// reports it, so for a frame or two after full screen is entered or left it may still be the old
// one. 0 x 0 where the drawable is always the picture itself (the browser, the replay tool).
struct PixelSize {
  int32_t width = 0, height = 0;
};
PixelSize DrawableSize();

// Processes every message waiting in the queue; key and activation messages go to `keyboard`.
// A press of F11 (not a repeat) also toggles full screen where the platform has it: the window
// covers the monitor it is on, borderless, and F11 again brings it back where it was, at its size.
// F11 still reaches `keyboard` as any key does; no other key or chord toggles (Alt+Enter is Enter).
// Where the system keeps a key state of its own (Windows), every key `keyboard` holds that the
// system reports up is released afterwards: a key-up it delivered elsewhere or never sent.
// Close requests are ignored, repaint requests only acknowledged.
void PumpMessages(Keyboard& keyboard);

// Shows the back buffer. Processes no messages. False when the system refused to show it, with
// `error` set to one line saying why.
bool SwapBuffers(std::string& error);

// The millisecond clock (it may wrap), counted from a fixed origin so that tick N begins exactly
// N ms after it.
uint32_t Milliseconds();
// Sleeps until the clock reads `tick` (the very start of that millisecond), never spinning;
// returns at once when `tick` is now or already past (a signed difference, so the clock may wrap).
void SleepUntil(uint32_t tick);

// Releases the GL context, destroys the window and gives back what Startup took. Safe to call
// when no window is open and more than once.
void Shutdown();

// The name every error line of the game starts with. WriteErrorLine puts it there, and only it, so
// no line goes without it and none has it twice.
inline constexpr char kErrorLineName[] = "orvanta: ";

// Writes `line` as one line on the standard error stream where a user can see it, the program's
// name first: the game's "orvanta: " (kErrorLineName), the replay tool's virtual platform
// "orvanta-replay: "; the browser shows it on the page as it is. A Windows GUI program writes to a
// stream it was given, else to the console of the program that started it, else in a message box.
void WriteErrorLine(const std::string& line);

// Writes `text` (whole lines: the answer to --version or --help) on the standard output stream
// where a user can see it, as WriteErrorLine does its line. False with `why` set to the system's
// reason when it could not be written (a full disk, a closed pipe).
bool WriteOutput(const std::string& text, std::string& why);

// The game has ended and the process is to end with `status`; what remains is the last ball's wait
// and Shutdown. The display going away from here on is no failure of the game's: where the platform
// can tell (X11), it ends the process at once with `status` and no line, during that wait as well.
void GameOver(int status);

// Opens the file that `name` names, UTF-8 as Arguments gives it, as std::fopen does with `mode`
// ("rb", "wb"): on Windows by its UTF-16 name, so every name a command line can hold opens. Null
// when it cannot, with `why` set to the system's reason in its own words (empty when it gave none):
// on Windows Windows' message for its error code, so a file another program holds open says so
// where errno would only say "Permission denied". Reading, a FIFO or a device (a console, a pipe)
// is refused at once rather than waited on.
std::FILE* OpenFile(const std::string& name, const char* mode, std::string& why);

// Removes the file `name` (a recording just made that could not take its first line); false when
// the system would not.
bool RemoveFile(const std::string& name);

// Makes the file `name` anew for writing ("wb"), refusing whatever is there already (a file, a
// FIFO, a device: errno EEXIST), and never waiting to open it. Null when it cannot, with errno
// EEXIST when something is there and `why` set to the system's reason in its own words.
std::FILE* CreateNewFile(const std::string& name, std::string& why);

// Cuts `file` back to its first `size` bytes; false when the system would not.
bool CutFile(std::FILE* file, int64_t size);

// Whether the file open as `file` is gone from the disk (removed, or its folder with it), where the
// system can tell: a removed file takes writes without a complaint and keeps none of them.
bool FileRemoved(std::FILE* file);

// What must be done when the process is about to end at once, without unwinding (the display lost,
// the session ending): the recording's last whole frame written. Empty: nothing.
void SetLastWords(std::function<void()> words);

}  // namespace platform
