// The place to start a new platform: every function of the seam (app/platform/platform.h), each
// with what it must do, and the pieces the platforms share (app/platform/shared/) already used
// where a POSIX system serves. Built with the tests so that it always compiles against the seam; it
// opens no window, so the game it makes ends at once with its one line. docs/platforms.md goes with
// it.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/input/input_sources.h"
#include "app/keyboard.h"
#include "app/pacing.h"
#include "app/platform/platform.h"
#include "app/platform/shared/main_arguments.h"
#include "app/platform/shared/posix_clock.h"
#include "app/platform/shared/posix_files.h"
#include "app/platform/shared/standard_streams.h"
#include "app/platform/shared/whole_scale.h"

namespace {

// The seam is a set of free functions, so what they share lives here, in one state struct at file
// scope, for the whole process and the one thread that runs the game. Named for the platform once
// copied (sdl, win32, browser, virt).
struct TemplateState {
  posix_clock::Clock clock;  // millisecond 0 at Startup
  bool open = false;         // the window and its GL context
  double scale = 1.0;        // the shown scale chosen as the window opened; 1 before and after
  // The keyboard and every other holder of keys (controllers, a pointer), merged into the model's
  // events: every key event of the system goes to the model through it, never around it.
  InputSources sources;
  std::function<void()> lastWords;
};

TemplateState mine;

}  // namespace

namespace platform {

// The words after the program's name, in UTF-8. main's words serve where the system hands them so;
// Windows splits its UTF-16 command line instead (win32/command_words.h).
std::vector<std::string> Arguments(int argc, char** argv) {
  return main_arguments::Words(argc, argv);
}

// Once, first of all, before the command line is answered: the clock's origin, a 1 ms timer
// resolution where the system must be asked for one (and held until Shutdown), a write to a closed
// pipe made a failed write instead of a signal (POSIX: SIGPIPE ignored). No window, no display.
void Startup() {
  mine.clock.Start();
}

// Makes the window of wanted.width x wanted.height times its scale (wanted.scale, or the display's
// own for 0, lowered until the framed window fits the work area: FitWindow in app/window_scale.h,
// with its LoweredNote written as a line when it was lowered), its client area's corner at
// (left, top) times the scale (CornerAtScale, KeepOnWorkArea); caption wanted.caption; fixed size,
// no sizing border; made hidden and shown only once the context is made, so a failed one never
// flashes up. Then a double-buffered RGBA context for it, made current: legacy (compatibility)
// OpenGL 1.1, as the drawing layer uses fixed-function calls; no depth, stencil, alpha or
// multisampling; swap interval 0 where the driver allows, as the frames are paced by the sleep and
// never by the display. Full screen at once where wanted.fullScreen. On failure: false, `error` one
// line naming the step and the system's reason, and everything opened so far closed again.
bool OpenWindow(const WindowRequest& wanted, std::string& error) {
  if (mine.open) {
    error = "cannot open the window: it is already open";
    return false;
  }
  error = std::string("cannot open the window \"") + wanted.caption +
          "\": this platform has no windows yet";
  return false;
}

// The whole number the frame is first enlarged by: ShownScale's, by the rule every platform keeps.
int32_t WindowScale() {
  return whole_scale::Enlargement(mine.scale);
}

// The scale the window shows the frame at, whole or not, as OpenWindow chose it (1 before it
// opens); where the window can move to a monitor of another scale, that monitor's, chosen again.
double ShownScale() {
  return mine.scale;
}

// The open window's caption, UTF-8; with no window open, nothing.
void SetCaption(const std::string&) {}

// The GL drawable's size in pixels as the system last reported it: the client area, the whole
// monitor in full screen. 0 x 0 where the drawable is always the picture itself.
PixelSize DrawableSize() {
  return {};
}

// Every message waiting, none waited for. Key-down (a repeat as KeyRepeat), key-up, activation and
// deactivation go to `keyboard` through mine.sources, in virtual-key codes (a table like
// sdl/vk_map.cpp). F11 pressed (not a repeat) toggles full screen here, inside the pump, and still
// reaches the keyboard; nothing else toggles. Close requests (the close box, Alt+F4, a quit event)
// are ignored: the game ends by its own rules. Repaint requests are only acknowledged. While the
// game is not active (mine.sources.active() false) no controller is read; read ones go in with
// mine.sources.Report, their sticks through StickTravel and PadKeys (app/input/pad_keys.h).
// This template's system sends nothing, so nothing waits.
void PumpMessages(Keyboard&) {}

// Shows the back buffer; processes no messages. False with `error` one line when the system
// refused to show it (the game gives up only after two seconds of refusals).
bool SwapBuffers(std::string&) {
  return true;
}

// The millisecond clock from Startup's origin; it may wrap.
uint32_t Milliseconds() {
  return static_cast<uint32_t>(mine.clock.ElapsedMs());
}

// Sleeps to the very start of millisecond `tick` of the same clock, never spinning; at once when it
// is now or past (DeadlineMs in app/pacing.h takes the signed difference). A platform that may not
// block (the browser) notes the tick instead, and its loop runs nothing before it.
void SleepUntil(uint32_t tick) {
  const uint64_t deadlineMs = DeadlineMs(mine.clock.ElapsedMs(), tick);
  if (deadlineMs != 0) posix_clock::SleepTo(mine.clock.At(deadlineMs));
}

// The context released, the window destroyed, what Startup took given back; safe with no window
// open and more than once.
void Shutdown() {
  mine.open = false;
  mine.scale = 1.0;
  mine.sources = InputSources{};
}

// One line on standard error, "orvanta: " first, where the user can see it (a GUI program without
// a console finds one, or a message box; the page shows it).
void WriteErrorLine(const std::string& line) {
  standard_streams::WriteErrorLine(kErrorLineName, line);
}

// --version's and --help's text on standard output; false with `why` when it could not be written.
bool WriteOutput(const std::string& text, std::string& why) {
  return standard_streams::WriteOutput(text, why);
}

// The game is over with `status`; where the platform can tell that its display has gone from here
// on, the process ends at once with `status` and no line (X11 does).
void GameOver(int) {}

// The file `name` names (UTF-8) opened as std::fopen would with "rb" or "wb", or null with `why` in
// the system's own words: every name a command line can hold must open (Windows: by UTF-16 name).
std::FILE* OpenFile(const std::string& name, const char* mode, std::string& why) {
  return standard_streams::OpenFile(name, mode, why);
}

// A new file for writing, refusing whatever is there already (errno EEXIST), never waiting to open.
std::FILE* CreateNewFile(const std::string& name, std::string& why) {
  return posix_files::CreateNew(name, why);
}

// The file cut back to its first `size` bytes.
bool CutFile(std::FILE* file, int64_t size) {
  return posix_files::Cut(file, size);
}

// Whether the open file is gone from the disk, where the system can tell; false where it cannot.
bool FileRemoved(std::FILE* file) {
  return posix_files::Removed(file);
}

// Removes the file `name` (a recording just made that could not take its first line).
bool RemoveFile(const std::string& name) {
  return std::remove(name.c_str()) == 0;
}

// Run when the process is about to end without unwinding (the display lost, the session ending):
// kept here and called from the place that ends it; a platform that only ever ends by returning
// keeps nothing.
void SetLastWords(std::function<void()> words) {
  mine.lastWords = std::move(words);
}

}  // namespace platform
