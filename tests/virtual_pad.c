/* Preloaded into the game by window/test_pad.sh: SDL's own virtual game controller, plugged in,
 * pressed and unplugged as a script file says, so the real game meets a controller without any
 * hardware. Every change is made on the game's own thread, inside its calls to SDL_PollEvent.
 *   ORVANTA_PAD_SCRIPT  a file the test appends lines to, each applied once: "attach", "detach",
 *                       "button N 0|1" (SDL's controller button N), "axis N VALUE" (-32768..32767)
 *   ORVANTA_PAD_LOG     a line "done K" appended once the script's first K lines are applied
 *   ORVANTA_PAD_AT_START  "1": attached as soon as the game starts SDL's controller subsystem */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static SDL_Joystick* pad; /* the virtual controller while attached, opened to be moved */
static int script = -1;   /* the script file, read on from where the last call stopped */
static char pending[256]; /* a line read only in part so far */
static size_t pendingLength;
static long applied; /* lines applied */

static void Say(const char* what) {
  const char* log = getenv("ORVANTA_PAD_LOG");
  FILE* f = log ? fopen(log, "a") : NULL;
  if (!f) return;
  fprintf(f, "%s\n", what);
  fclose(f);
}

static void Attach(void) {
  if (pad) return;
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  /* Every button and axis there, in SDL's order: button N of the joystick is the controller's N. */
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.name = "Orvanta test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0 || !(pad = SDL_JoystickOpen(index))) {
    fprintf(stderr, "virtual_pad: cannot attach: %s\n", SDL_GetError());
    return;
  }
}

static void Detach(void) {
  if (!pad) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
  SDL_JoystickClose(pad);
  pad = NULL;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
}

static void Apply(const char* line) {
  int n = 0, value = 0;
  if (strcmp(line, "attach") == 0)
    Attach();
  else if (strcmp(line, "detach") == 0)
    Detach();
  else if (sscanf(line, "button %d %d", &n, &value) == 2 && pad)
    SDL_JoystickSetVirtualButton(pad, n, (Uint8)value);
  else if (sscanf(line, "axis %d %d", &n, &value) == 2 && pad)
    SDL_JoystickSetVirtualAxis(pad, n, (Sint16)value);
  else
    fprintf(stderr, "virtual_pad: not applied: %s\n", line);
  char done[64];
  snprintf(done, sizeof done, "done %ld", ++applied);
  Say(done);
}

static void ReadScript(void) {
  if (script < 0) {
    const char* path = getenv("ORVANTA_PAD_SCRIPT");
    if (!path || (script = open(path, O_RDONLY)) < 0) return;
  }
  char c;
  while (read(script, &c, 1) == 1) {
    if (c != '\n') {
      if (pendingLength + 1 < sizeof pending) pending[pendingLength++] = c;
      continue;
    }
    pending[pendingLength] = '\0';
    pendingLength = 0;
    Apply(pending);
  }
}

int SDL_InitSubSystem(Uint32 flags) {
  static int (*real)(Uint32);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_InitSubSystem");
  const int result = real(flags);
  const char* atStart = getenv("ORVANTA_PAD_AT_START");
  if (result == 0 && (flags & SDL_INIT_GAMECONTROLLER) && atStart && strcmp(atStart, "1") == 0)
    Attach();
  return result;
}

int SDL_PollEvent(SDL_Event* event) {
  static int (*real)(SDL_Event*);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_PollEvent");
  ReadScript();
  return real(event);
}
