// Wayland beyond what SDL does: see wayland.h. One state struct at file scope, as each platform
// has; it belongs to the single thread that runs the game.
#include "app/platform/sdl/wayland.h"

#include <SDL_syswm.h>
#include <unistd.h>

#include <cstring>
#include <optional>

#include "app/platform/platform.h"
#include "app/platform/sdl/library_function.h"

#if defined(SDL_VIDEO_DRIVER_WAYLAND) && __has_include(<wayland-client-core.h>)
#include <wayland-client-core.h>

namespace {

// The few libwayland-client calls made here, from the copy SDL loads itself. Loaded once and
// kept: SDL holds the library for the whole run as well.
struct Libwayland {
  decltype(&wl_display_connect) Connect = nullptr;
  decltype(&wl_display_disconnect) Disconnect = nullptr;
  decltype(&wl_display_roundtrip) Roundtrip = nullptr;
  decltype(&wl_display_get_error) GetError = nullptr;
  decltype(&wl_proxy_marshal_flags) MarshalFlags = nullptr;
  decltype(&wl_proxy_get_version) GetVersion = nullptr;
  decltype(&wl_proxy_add_listener) AddListener = nullptr;
  decltype(&wl_proxy_destroy) Destroy = nullptr;
  const wl_interface* registryInterface = nullptr;

  bool Load() {
    if (registryInterface) return true;
    void* lib = SDL_LoadObject("libwayland-client.so.0");
    if (!lib) return false;
    const bool found = LoadFunction(lib, Connect, "wl_display_connect") &&
                       LoadFunction(lib, Disconnect, "wl_display_disconnect") &&
                       LoadFunction(lib, Roundtrip, "wl_display_roundtrip") &&
                       LoadFunction(lib, GetError, "wl_display_get_error") &&
                       LoadFunction(lib, MarshalFlags, "wl_proxy_marshal_flags") &&
                       LoadFunction(lib, GetVersion, "wl_proxy_get_version") &&
                       LoadFunction(lib, AddListener, "wl_proxy_add_listener") &&
                       LoadFunction(lib, Destroy, "wl_proxy_destroy");
    registryInterface =
        found ? static_cast<const wl_interface*>(SDL_LoadFunction(lib, "wl_registry_interface"))
              : nullptr;
    if (!registryInterface) *this = Libwayland();
    return registryInterface != nullptr;
  }
};

struct WaylandState {
  Libwayland lib;
  wl_display* display = nullptr;  // SDL's, while the window is a Wayland window
  std::optional<int> endStatus;   // set once the game has ended
  std::function<void()> lastWords;
};
WaylandState state;

// What the registry announced that the window needs.
struct Globals {
  bool compositor = false, shell = false, seat = false;
};

void OnGlobal(void* data, wl_proxy*, uint32_t, const char* interface, uint32_t) {
  auto& globals = *static_cast<Globals*>(data);
  if (std::strcmp(interface, "wl_compositor") == 0) globals.compositor = true;
  if (std::strcmp(interface, "xdg_wm_base") == 0) globals.shell = true;
  if (std::strcmp(interface, "wl_seat") == 0) globals.seat = true;
}
void OnGlobalRemove(void*, wl_proxy*, uint32_t) {}

// wl_registry's listener: its two events, in the protocol's order.
struct RegistryListener {
  void (*global)(void*, wl_proxy*, uint32_t, const char*, uint32_t);
  void (*globalRemove)(void*, wl_proxy*, uint32_t);
};
const RegistryListener kRegistryListener{OnGlobal, OnGlobalRemove};

constexpr uint32_t kGetRegistry = 1;  // wl_display.get_registry

std::string AskRegistry(const Libwayland& wl, wl_display* display) {
  auto* displayProxy = reinterpret_cast<wl_proxy*>(display);
  wl_proxy* registry = wl.MarshalFlags(displayProxy, kGetRegistry, wl.registryInterface,
                                       wl.GetVersion(displayProxy), 0, nullptr);
  if (!registry) return "its registry could not be read";
  Globals globals;
  wl.AddListener(
      registry,
      reinterpret_cast<void (**)(void)>(const_cast<RegistryListener*>(&kRegistryListener)),
      &globals);
  const bool answered = wl.Roundtrip(display) >= 0;
  wl.Destroy(registry);
  if (!answered) return "it did not answer";
  if (!globals.compositor || !globals.shell) return "it offers no xdg-shell windows";
  if (!globals.seat) return "it has no seat (no keyboard)";
  return {};
}

[[noreturn]] void EndForLostCompositor() {
  if (state.lastWords) state.lastWords();
  if (state.endStatus) _exit(*state.endStatus);  // the game had ended already: nothing more to say
  platform::WriteErrorLine("the display was lost");
  _exit(255);  // as after any runtime error of the layers below the game
}

}  // namespace

namespace wayland {

std::string WhyUnusable() {
  if (!state.lib.Load()) return "libwayland-client cannot be loaded";
  wl_display* display = state.lib.Connect(nullptr);
  if (!display) return "no compositor answers";
  const std::string why = AskRegistry(state.lib, display);
  state.lib.Disconnect(display);
  return why;
}

void Attach(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const bool native =
      state.lib.Load() && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND;
  state.display = native ? info.info.wl.display : nullptr;
}

void Detach() {
  state.display = nullptr;
}

bool Attached() {
  return state.display != nullptr;
}

void EndIfLost() {
  // libwayland keeps the error once it has one: a compositor that closed the connection leaves
  // EPIPE, and SDL, which saw it first, only posts a quit event the game ignores.
  if (state.display && state.lib.GetError(state.display) != 0) EndForLostCompositor();
}

}  // namespace wayland

#else  // SDL without Wayland

namespace {
struct WaylandState {
  std::optional<int> endStatus;
  std::function<void()> lastWords;
};
WaylandState state;
}  // namespace

namespace wayland {
std::string WhyUnusable() {
  return "this SDL has no Wayland";
}
void Attach(SDL_Window*) {}
void Detach() {}
bool Attached() {
  return false;
}
void EndIfLost() {}
}  // namespace wayland

#endif

namespace wayland {

// A title bar is sway's font's height and 8 rows (27 with its default font), libdecor's 37 with a
// border of 1; 40 covers both. Compositors centre a new window by its surface, not its frame, so
// the title bar would still leave the top of a short output unless as much room is kept below as
// well: 24 does for sway's (centred, a 500-row window on a 540-row output shows its title bar
// whole).
FrameInsets AssumedFrame() {
  return FrameInsets{2, 40, 2, 24};
}

void GameOver(int status) {
  state.endStatus = status;
}

void SetLastWords(std::function<void()> words) {
  state.lastWords = std::move(words);
}

}  // namespace wayland
