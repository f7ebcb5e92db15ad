// A keyboard for the Wayland tests: a client of the compositor's virtual keyboard protocol that
// gives the seat the standard "us" keymap (so Left is the compositor's Left, not a key of a keymap
// of its own) and presses and lets go of keys as standard input says, one command a line:
// "down CODE" or "up CODE" (evdev key codes, Left is 105). Each done is answered "ok" once the
// compositor has taken it. Usage: orvanta-virtual-keyboard <COMMANDS
// Exit status: 0 at the end of input; 1 when the compositor or its protocol is missing or a line
// is not a command.
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"

static struct wl_seat* seat;
static struct zwp_virtual_keyboard_manager_v1* manager;

static void Global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
  (void)data;
  (void)version;
  if (!seat && strcmp(interface, wl_seat_interface.name) == 0)
    seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
  if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
    manager = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
}
static void GlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}
static const struct wl_registry_listener kRegistry = {Global, GlobalRemove};

static int Fail(const char* why) {
  fprintf(stderr, "orvanta-virtual-keyboard: %s\n", why);
  return 1;
}

// The "us" keymap as text, in a file the compositor maps.
static int KeymapFile(uint32_t* size) {
  struct xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  struct xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
  struct xkb_keymap* keymap =
      context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : NULL;
  char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : NULL;
  int fd = text ? memfd_create("keymap", MFD_CLOEXEC) : -1;
  *size = text ? (uint32_t)strlen(text) + 1 : 0;
  if (fd >= 0 && write(fd, text, *size) != (ssize_t)*size) {
    close(fd);
    fd = -1;
  }
  free(text);
  if (keymap) xkb_keymap_unref(keymap);
  if (context) xkb_context_unref(context);
  return fd;
}

static uint32_t NowMs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

int main(void) {
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) return Fail("no Wayland compositor answers");
  wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, NULL);
  wl_display_roundtrip(display);
  if (!seat) return Fail("the compositor has no seat");
  if (!manager) return Fail("the compositor offers no virtual keyboard");
  struct zwp_virtual_keyboard_v1* keyboard =
      zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);
  uint32_t size = 0;
  const int fd = KeymapFile(&size);
  if (fd < 0) return Fail("could not make the us keymap");
  zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, size);
  close(fd);
  if (wl_display_roundtrip(display) < 0) return Fail("the compositor refused the keymap");
  setvbuf(stdout, NULL, _IOLBF, 0);
  char line[64];
  while (fgets(line, sizeof line, stdin)) {
    char word[8];
    unsigned code = 0;
    if (sscanf(line, "%7s %u", word, &code) != 2 ||
        (strcmp(word, "down") != 0 && strcmp(word, "up") != 0))
      return Fail("a line is not 'down CODE' or 'up CODE'");
    const uint32_t state =
        strcmp(word, "down") == 0 ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED;
    zwp_virtual_keyboard_v1_key(keyboard, NowMs(), code, state);
    if (wl_display_roundtrip(display) < 0) return Fail("the compositor went away");
    puts("ok");
  }
  zwp_virtual_keyboard_v1_destroy(keyboard);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
