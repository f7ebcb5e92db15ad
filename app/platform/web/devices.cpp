// The Gamepad API's pads and the pointer on the canvas: see devices.h. The JavaScript keeps the
// pointer's state and reads the pads; the keys they hold are worked out here. One state struct at
// file scope, as each platform file has.
#include "app/platform/web/devices.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/input/input_sources.h"
#include "app/input/pad_keys.h"
#include "app/platform/web/page.h"
#include "app/input/pointer_keys.h"
#include "app/game.h"  // kScreenWidth
#include "objects/keys.h"

namespace {

// The scripts of EM_JS are JavaScript, laid out as the page's scripts are.
// clang-format off
// pointerdown on the canvas captures the pointer; move, up and cancel follow it. x is kept in the
// game's pixels, `frameWidth` across the canvas whatever its buffer's enlargement, and a pointer
// past an edge is at that edge. touch-action: none keeps the browser's panning and zooming off the
// game. The pointer down takes the focus to the page's own window: in a portal's frame of another
// origin the host keeps it otherwise, and the keys never reach the game. Nothing here prevents
// the pointer's default action, which in Chromium would keep the frame from taking the focus.
EM_JS(void, JsListenPointer, (int frameWidth), {
  const canvas = Module.canvas;
  const pointer = { id: null, x: 0, downAt: 0, startX: 0, startY: 0, taps: 0, ends: 0, padFailed: false };
  Module.pointer = pointer;
  canvas.style.touchAction = "none";
  canvas.style.userSelect = "none";
  canvas.style.webkitUserSelect = "none";
  const gameX = (e) => {
    const box = canvas.getBoundingClientRect();
    const x = box.width > 0 ? (e.clientX - box.left) * frameWidth / box.width : 0;
    return Math.min(Math.max(x, 0), frameWidth);
  };
  canvas.addEventListener("pointerdown", (e) => {
    if (pointer.id !== null || (e.pointerType === "mouse" && e.button !== 0)) return;
    try { window.focus(); } catch (error) {}
    pointer.id = e.pointerId;
    pointer.x = gameX(e);
    pointer.downAt = e.timeStamp;
    pointer.startX = e.clientX;
    pointer.startY = e.clientY;
    try { canvas.setPointerCapture(e.pointerId); } catch (error) {}
  });
  canvas.addEventListener("pointermove", (e) => {
    if (e.pointerId === pointer.id) pointer.x = gameX(e);
  });
  const end = (e, cancelled) => {
    if (e.pointerId !== pointer.id) return;
    const moved = Math.hypot(e.clientX - pointer.startX, e.clientY - pointer.startY);
    if (!cancelled && e.timeStamp - pointer.downAt <= 300 && moved < 10) pointer.taps += 1;
    pointer.id = null;
  };
  canvas.addEventListener("pointerup", (e) => end(e, false));
  canvas.addEventListener("pointercancel", (e) => end(e, true));
  canvas.addEventListener("lostpointercapture", (e) => end(e, true));
  // A long press would open the page's menu over the game.
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  // The page's end button (orvanta-words.js) presses Escape, as a tap presses Enter.
  Module.page.pressEscape = () => { pointer.ends += 1; };
});

// NaN while no pointer is down on the game, else its x in the game's pixels, 0 to the frame's width.
EM_JS(double, JsPointerX, (), { return Module.pointer.id === null ? NaN : Module.pointer.x; });
EM_JS(int, JsTakeTaps, (), {
  const taps = Module.pointer.taps;
  Module.pointer.taps = 0;
  return taps;
});
EM_JS(int, JsTakeEnds, (), {
  const ends = Module.pointer.ends;
  Module.pointer.ends = 0;
  return ends;
});

// The connected "standard" pads, at most `max`, as three ints each: the pad's index, its buttons
// (A, Start, Back, d-pad left, d-pad right as bits 0..4) and its first axis times 32767. A pad the
// browser gives half made (no buttons, no axes) is read as far as it goes; anything else that
// throws is said once, in one line, and the pads are left out while the game goes on.
EM_JS(int, JsReadPads, (int* out, int max), {
  let pads = [];
  try {
    pads = navigator.getGamepads ? navigator.getGamepads() : [];
  } catch (error) {
    pads = [];  // an insecure page, or a policy that forbids it: no pads
  }
  let n = 0;
  try {
    for (const pad of pads || []) {
      if (!pad || !pad.connected || pad.mapping !== "standard" || n >= max) continue;
      const buttons = pad.buttons || [];
      const held = (i) => (buttons[i] && buttons[i].pressed ? 1 : 0);
      const axis = Number((pad.axes && pad.axes[0]) || 0) || 0;
      const at = (out >> 2) + n * 3;
      HEAP32[at] = pad.index | 0;
      HEAP32[at + 1] = held(0) | (held(9) << 1) | (held(8) << 2) | (held(14) << 3) | (held(15) << 4);
      HEAP32[at + 2] = Math.round(Math.max(-1, Math.min(1, axis)) * 32767);
      if (HEAP32[at + 1] !== 0 || Math.abs(axis) >= 0.5) Module.page.handsUsed("pad");
      n += 1;
    }
  } catch (error) {
    if (!Module.pointer.padFailed) {
      Module.pointer.padFailed = true;
      const text = "cannot read the game controller (" + error + "): the keys and the touch screen still play";
      Module.page.showLine(text);
      console.error(text);
    }
    return 0;
  }
  return n;
});
// clang-format on

constexpr int kMaxPads = 4;
constexpr int32_t kPointer = -1;  // the pointer's id among the key holders; a pad's is its index

struct Pad {
  int32_t index;
  PadKeys keys;
  PadReading reading;
  bool present;
};

struct DevicesState {
  bool listening = false;
  bool fresh = false;  // a frame's reading waits to be delivered
  std::vector<Pad> pads;
  bool padSeen = false;  // the page's line has told of one
  std::optional<float> batMiddle;
};

DevicesState devices;

constexpr char kPadLine[] =
    "A game controller is here: the d-pad or the left stick moves the bat, A or Start launches the "
    "ball, "
    "Back ends the game.";

PadReading ReadingOf(int32_t buttons, int32_t axis) {
  PadReading r;
  r.south = (buttons & 1) != 0;
  r.start = (buttons & 2) != 0;
  r.back = (buttons & 4) != 0;
  r.left = (buttons & 8) != 0;
  r.right = (buttons & 16) != 0;
  r.stickX = StickTravel(axis);
  return r;
}

void ReadPads() {
  int32_t read[kMaxPads * 3];
  const int count = JsReadPads(read, kMaxPads);
  for (Pad& pad : devices.pads) pad.present = false;
  for (int i = 0; i < count; ++i) {
    const int32_t index = read[i * 3];
    auto known = std::find_if(devices.pads.begin(), devices.pads.end(),
                              [index](const Pad& p) { return p.index == index; });
    if (known == devices.pads.end())
      known = devices.pads.insert(devices.pads.end(), Pad{index, PadKeys{}, {}, true});
    known->reading = ReadingOf(read[i * 3 + 1], read[i * 3 + 2]);
    known->present = true;
  }
  if (count > 0 && !devices.padSeen) {
    devices.padSeen = true;
    page::ShowLine(kPadLine);
  }
}

void DeliverPads(InputSources& sources, Keyboard& keyboard) {
  for (auto pad = devices.pads.begin(); pad != devices.pads.end();) {
    if (pad->present) {
      sources.Report(keyboard, pad->index, pad->keys.Keys(pad->reading));
      ++pad;
    } else {
      sources.Unplug(keyboard, pad->index);
      pad = devices.pads.erase(pad);
    }
  }
}

KeySet PointerKeys() {
  const double x = JsPointerX();
  if (std::isnan(x) || !devices.batMiddle) return KeySet{};
  return SteeringKeys(static_cast<float>(x), *devices.batMiddle);
}

}  // namespace

namespace web_devices {

void Listen() {
  if (devices.listening) return;
  JsListenPointer(kScreenWidth);
  devices.listening = true;
}

void ReadFrame(std::optional<float> batMiddle) {
  devices.batMiddle = batMiddle;
  ReadPads();
  devices.fresh = true;
}

void Deliver(InputSources& sources, Keyboard& keyboard) {
  if (!sources.active()) return;
  const int taps = JsTakeTaps();
  const int ends = JsTakeEnds();
  if (!devices.fresh && taps == 0 && ends == 0) return;
  if (devices.fresh) DeliverPads(sources, keyboard);
  devices.fresh = false;
  KeySet held = PointerKeys();
  // A tap is a press of Enter: down and up within the one query, so it counts once.
  if (taps > 0) {
    KeySet tapped = held;
    tapped[kKeyEnter] = true;
    sources.Report(keyboard, kPointer, tapped);
  }
  // The end button: a press of Escape, as the keyboard's would be.
  if (ends > 0) {
    KeySet ending = held;
    ending[kKeyEscape] = true;
    sources.Report(keyboard, kPointer, ending);
  }
  sources.Report(keyboard, kPointer, held);
}

}  // namespace web_devices
