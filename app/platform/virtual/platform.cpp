// The virtual platform: the platform seam's functions without a window or real time. One state
// struct at file scope, as the real platforms have, reset for every game.
#include "app/platform/virtual/controls.h"

#include <cstring>
#include <cstdio>

#include "app/platform/platform.h"
#include "app/platform/shared/posix_files.h"
#include "app/platform/shared/main_arguments.h"
#include "app/platform/shared/standard_streams.h"
#include "app/platform/shared/whole_scale.h"
#include "draw/shown_size.h"
#include "tools/headless_gl.h"

namespace {

struct VirtualState {
  virtual_platform::Settings settings;
  std::unique_ptr<HeadlessGl> gl;
  uint32_t clock = 0;
  int32_t frame = 0;
  int32_t swaps = 0;
  std::string caption;  // the window's, as made or changed last
};

VirtualState virt;

}  // namespace

namespace virtual_platform {

void Reset(Settings settings) {
  virt.gl.reset();
  virt.settings = std::move(settings);
  virt.clock = 0;
  virt.frame = 0;
  virt.swaps = 0;
  virt.caption.clear();
}

void BeginFrame(int32_t frame) {
  virt.frame = frame;
}

uint32_t Clock() {
  return virt.clock;
}
int32_t SwapCount() {
  return virt.swaps;
}
const std::string& Caption() {
  return virt.caption;
}

}  // namespace virtual_platform

namespace platform {

std::vector<std::string> Arguments(int argc, char** argv) {
  return main_arguments::Words(argc, argv);
}

void Startup() {}

bool OpenWindow(const WindowRequest& wanted, std::string& error) {
  if (!virt.settings.failOpen.empty()) {
    error = virt.settings.failOpen;
    return false;
  }
  virt.caption = wanted.caption;
  if (virt.settings.offscreenGl) {
    const ShownSize shown = ShowAt(wanted.width, wanted.height, virt.settings.scale);
    virt.gl = HeadlessGl::Create(shown.width, shown.height, error);
    if (!virt.gl) return false;
  }
  return true;
}

int32_t WindowScale() {
  return whole_scale::Enlargement(virt.settings.scale);
}

double ShownScale() {
  return virt.settings.scale;
}

void SetCaption(const std::string& caption) {
  virt.caption = caption;
}

// The offscreen drawable is the picture's own size.
PixelSize DrawableSize() {
  return {};
}

void PumpMessages(Keyboard& keyboard) {
  if (virt.settings.onPump) virt.settings.onPump(keyboard);
}

bool SwapBuffers(std::string& error) {
  virt.swaps += 1;
  if (virt.settings.failSwapsFrom > 0 && virt.swaps >= virt.settings.failSwapsFrom) {
    error = virt.settings.failSwap;
    return false;
  }
  if (virt.settings.onSwap) virt.settings.onSwap(virt.frame);
  return true;
}

uint32_t Milliseconds() {
  return virt.clock;
}

// The clock jumps to the tick: time passes only while the game sleeps, exactly as scheduled.
void SleepUntil(uint32_t tick) {
  uint32_t& clock = virt.clock;
  if (static_cast<int32_t>(tick - clock) > 0) clock = tick;
}

void Shutdown() {
  virt.gl.reset();
}

// The replay tool's platform: its lines carry the tool's name.
void WriteErrorLine(const std::string& line) {
  standard_streams::WriteErrorLine("orvanta-replay: ", line);
}

bool WriteOutput(const std::string& text, std::string& why) {
  return standard_streams::WriteOutput(text, why);
}

void GameOver(int) {}

std::FILE* OpenFile(const std::string& name, const char* mode, std::string& why) {
  return standard_streams::OpenFile(name, mode, why);
}

bool RemoveFile(const std::string& name) {
  return std::remove(name.c_str()) == 0;
}
std::FILE* CreateNewFile(const std::string& name, std::string& why) {
  return posix_files::CreateNew(name, why);
}
bool CutFile(std::FILE* file, int64_t size) {
  return posix_files::Cut(file, size);
}
bool FileRemoved(std::FILE* file) {
  return posix_files::Removed(file);
}
// The virtual platform ends only by returning: every way out unwinds.
void SetLastWords(std::function<void()>) {}

}  // namespace platform
