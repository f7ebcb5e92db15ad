/* Preloaded into the game by tests/window/test_black_at_start.sh: holds back the game's first
   buffer swap for 3 s, so that the window is on screen with nothing of the game's drawn in it
   for long enough to be looked at. Every later swap passes at once.
   $ORVANTA_SWAP_HOLD_LOG, when set, gets "holding" as the hold starts and "released" once the
   held swap has gone through, each replacing the last: the test reads it to know that its
   screenshot was taken before the held frame reached the screen.
   tests/window/test_scale.sh holds a later swap instead, so that the frame before it stays on the
   screen: $ORVANTA_SWAP_HOLD_AT names the swap (1, the first, when unset) and
   $ORVANTA_SWAP_HOLD_SECONDS how long (3 when unset); a test that has seen what it wanted ends
   the hold early by writing anything else over "holding" in the log. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;

static void note(const char* state) {
  const char* path = getenv("ORVANTA_SWAP_HOLD_LOG");
  if (path == NULL || *path == '\0') return;
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  (void)!write(fd, state, strlen(state));
  close(fd);
}

/* Whether the log, if there is one, still says "holding". */
static int still_held(void) {
  const char* path = getenv("ORVANTA_SWAP_HOLD_LOG");
  if (path == NULL || *path == '\0') return 1;
  char state[16] = "";
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 1;
  const ssize_t got = read(fd, state, sizeof state - 1);
  close(fd);
  return got <= 0 || strncmp(state, "holding\n", sizeof state) == 0;
}

static int setting(const char* name, int unset) {
  const char* text = getenv(name);
  return text != NULL && *text != '\0' ? atoi(text) : unset;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
  static void (*real)(SDL_Window*);
  static int swaps;
  if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  const int held = ++swaps == setting("ORVANTA_SWAP_HOLD_AT", 1);
  if (held) {
    note("holding\n");
    for (int steps = setting("ORVANTA_SWAP_HOLD_SECONDS", 3) * 20; steps > 0 && still_held();
         --steps) {
      struct timespec left = {0, 50 * 1000 * 1000};
      while (nanosleep(&left, &left) != 0 && errno == EINTR) {
      }
    }
  }
  if (real != NULL) real(window);
  if (held) note("released\n");
}
