// The virtual platform: the platform seam's functions without a window or real time. One state
// struct at file scope, as the real platforms have, reset for every game.
#include "tools/virtual_platform.h"

#include <algorithm>
#include <iostream>

#include "app/platform/platform.h"
#include "tools/headless_gl.h"

namespace {

struct VirtualState {
  virtual_platform::Settings settings;
  size_t next = 0;  // settings.events, sorted by frame and query, are delivered from here on
  std::unique_ptr<HeadlessGl> gl;
  uint32_t clock = 0;
  int32_t frame = 0;
  int32_t query = 0;
  int32_t swaps = 0;
};

VirtualState virt;

// Whether `a` waits for an earlier keyboard query than `b`.
bool EarlierTurn(const virtual_platform::KeyEvent& a, const virtual_platform::KeyEvent& b) {
  return a.frame != b.frame ? a.frame < b.frame : a.query < b.query;
}

}  // namespace

namespace virtual_platform {

void Reset(Settings settings) {
  virt.gl.reset();
  virt.settings = std::move(settings);
  // Held once, in one array walked with a cursor: a long script costs its events and no more.
  // Events of the same frame and query keep their order in the script; a script written in order
  // (the usual case) is left as it is, without the stable sort's buffer.
  auto& events = virt.settings.events;
  if (!std::is_sorted(events.begin(), events.end(), EarlierTurn))
    std::stable_sort(events.begin(), events.end(), EarlierTurn);
  virt.next = 0;
  virt.clock = 0;
  virt.frame = 0;
  virt.query = 0;
  virt.swaps = 0;
}

void BeginFrame(int32_t frame) {
  virt.frame = frame;
  virt.query = 0;
}

uint32_t Clock() { return virt.clock; }
int32_t SwapCount() { return virt.swaps; }

void Deliver(const KeyEvent& event, Keyboard& keyboard) {
  switch (event.kind) {
    case EventKind::kDown: keyboard.KeyDown(event.code); break;
    case EventKind::kRepeat: keyboard.KeyRepeat(event.code); break;
    case EventKind::kUp: keyboard.KeyUp(event.code); break;
    case EventKind::kActivate:
    case EventKind::kDeactivate: keyboard.ReleaseAll(); break;
  }
}

}  // namespace virtual_platform

namespace platform {

std::vector<std::string> Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

void Startup() {}

bool OpenWindow(const WindowRequest& wanted, std::string& error) {
  if (!virt.settings.failOpen.empty()) {
    error = virt.settings.failOpen;
    return false;
  }
  if (virt.settings.offscreenGl) {
    virt.gl = HeadlessGl::Create(wanted.width, wanted.height, error);
    if (!virt.gl) return false;
  }
  return true;
}

void PumpMessages(Keyboard& keyboard) {
  // Each keyboard query of a frame pumps once; the script's events wait for a given query.
  virt.query += 1;
  const auto& events = virt.settings.events;
  const virtual_platform::KeyEvent now{virt.frame, virt.query};
  // Events of a query that never came (the 4th of a frame that lost the last ball) are passed over.
  while (virt.next < events.size() && EarlierTurn(events[virt.next], now)) virt.next += 1;
  for (; virt.next < events.size() && !EarlierTurn(now, events[virt.next]); virt.next += 1)
    virtual_platform::Deliver(events[virt.next], keyboard);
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

uint32_t Milliseconds() { return virt.clock; }

// The clock jumps to the tick: time passes only while the game sleeps, exactly as scheduled.
void SleepUntil(uint32_t tick) {
  uint32_t& clock = virt.clock;
  if (static_cast<int32_t>(tick - clock) > 0) clock = tick;
}

void Shutdown() { virt.gl.reset(); }

void WriteErrorLine(const std::string& line) { std::cerr << line << '\n'; }

}  // namespace platform
