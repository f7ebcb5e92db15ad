/* Preloaded into the game by tests/window/test_black_at_start.sh: holds back the game's first
   buffer swap for 3 s, so that the window is on screen with nothing of the game's drawn in it
   for long enough to be looked at. Every later swap passes at once.
   $ORVANTA_SWAP_HOLD_LOG, when set, gets "holding" as the hold starts and "released" once the
   first swap has gone through, each replacing the last: the test reads it to know that its
   screenshot was taken before the first frame reached the screen. */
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

void SDL_GL_SwapWindow(SDL_Window* window) {
  static void (*real)(SDL_Window*);
  static int swaps;
  if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  const int first = swaps++ == 0;
  if (first) {
    note("holding\n");
    struct timespec left = {3, 0};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }
  if (real != NULL) real(window);
  if (first) note("released\n");
}
