// The virtual platform: the platform seam's functions without a window or real time. One state
// struct at file scope, as the real platforms have, reset for every game.
#include "tools/virtual_platform.h"

#include <algorithm>
#include <iostream>

#include "app/platform.h"
#include "tools/headless_gl.h"

namespace {

struct State {
  virtual_platform::Settings settings;
  std::map<std::pair<int32_t, int32_t>, std::vector<virtual_platform::KeyEvent>> waiting;
  std::unique_ptr<HeadlessGl> gl;
  uint32_t clock = 0;
  int32_t frame = 0;
  int32_t query = 0;
  int32_t swaps = 0;
};

State& Virtual() {
  static State state;
  return state;
}

}  // namespace

namespace virtual_platform {

void Reset(Settings settings) {
  State& s = Virtual();
  s.gl.reset();
  s.waiting.clear();
  // Events of the same frame and query keep their order in the script.
  for (const KeyEvent& event : settings.events) s.waiting[{event.frame, event.query}].push_back(event);
  s.settings = std::move(settings);
  s.clock = 0;
  s.frame = 0;
  s.query = 0;
  s.swaps = 0;
}

void BeginFrame(int32_t frame) {
  Virtual().frame = frame;
  Virtual().query = 0;
}

uint32_t Clock() { return Virtual().clock; }
int32_t SwapCount() { return Virtual().swaps; }

void Deliver(const KeyEvent& event, Keyboard& keyboard) {
  switch (event.kind) {
    case EventKind::kDown: keyboard.KeyDown(event.code, false); break;
    case EventKind::kRepeat: keyboard.KeyDown(event.code, true); break;
    case EventKind::kUp: keyboard.KeyUp(event.code); break;
    case EventKind::kActivate:
    case EventKind::kDeactivate: keyboard.ReleaseAll(); break;
  }
}

}  // namespace virtual_platform

namespace platform {

void Startup() {}

bool OpenWindow(const WindowRequest& wanted, std::string& error) {
  State& s = Virtual();
  if (!s.settings.failOpen.empty()) {
    error = s.settings.failOpen;
    return false;
  }
  if (s.settings.offscreenGl) {
    s.gl = HeadlessGl::Create(wanted.width, wanted.height, error);
    if (!s.gl) return false;
  }
  return true;
}

void PumpMessages(Keyboard& keyboard) {
  State& s = Virtual();
  // Each keyboard query of a frame pumps once; the script's events wait for a given query.
  s.query += 1;
  const auto found = s.waiting.find({s.frame, s.query});
  if (found == s.waiting.end()) return;
  for (const auto& event : found->second) virtual_platform::Deliver(event, keyboard);
  s.waiting.erase(found);
}

bool SwapBuffers(std::string& error) {
  State& s = Virtual();
  s.swaps += 1;
  if (s.settings.failSwapsFrom > 0 && s.swaps >= s.settings.failSwapsFrom) {
    error = s.settings.failSwap;
    return false;
  }
  if (s.settings.onSwap) s.settings.onSwap(s.frame);
  return true;
}

uint32_t Milliseconds() { return Virtual().clock; }

// The clock jumps to the tick: time passes only while the game sleeps, exactly as scheduled.
void SleepUntil(uint32_t tick) {
  uint32_t& clock = Virtual().clock;
  if (static_cast<int32_t>(tick - clock) > 0) clock = tick;
}

void Shutdown() { Virtual().gl.reset(); }

void WriteErrorLine(const std::string& line) { std::cerr << line << '\n'; }

}  // namespace platform
