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
  size_t next = 0;  // settings.events, sorted by frame and query, are delivered from here on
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

// Whether `a` waits for an earlier keyboard query than `b`.
bool EarlierTurn(const virtual_platform::KeyEvent& a, const virtual_platform::KeyEvent& b) {
  return a.frame != b.frame ? a.frame < b.frame : a.query < b.query;
}

}  // namespace

namespace virtual_platform {

void Reset(Settings settings) {
  State& s = Virtual();
  s.gl.reset();
  s.settings = std::move(settings);
  // Held once, in one array walked with a cursor: a long script costs its events and no more.
  // Events of the same frame and query keep their order in the script; a script written in order
  // (the usual case) is left as it is, without the stable sort's buffer.
  auto& events = s.settings.events;
  if (!std::is_sorted(events.begin(), events.end(), EarlierTurn))
    std::stable_sort(events.begin(), events.end(), EarlierTurn);
  s.next = 0;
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
  const auto& events = s.settings.events;
  const virtual_platform::KeyEvent now{s.frame, s.query};
  // Events of a query that never came (the 4th of a frame that lost the last ball) are passed over.
  while (s.next < events.size() && EarlierTurn(events[s.next], now)) s.next += 1;
  for (; s.next < events.size() && !EarlierTurn(now, events[s.next]); s.next += 1)
    virtual_platform::Deliver(events[s.next], keyboard);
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
