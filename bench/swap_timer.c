/* Loaded into the real game with LD_PRELOAD: notes every buffer swap as seen from outside the
   game, one line per swap in $ORVANTA_SWAP_LOG: the CLOCK_MONOTONIC instant and the CPU time the
   whole process has used so far (every thread, a software renderer's included), both in
   nanoseconds. Owns that file only; passes every call on unchanged. Used by bench/frame_periods.sh
   (the instants) and bench/window_cpu.sh (the CPU time between two swaps).
   Both entry points a program may present through are caught: SDL_GL_SwapWindow (the game on
   Linux) and glXSwapBuffers (a program calling GLX itself). SDL reaches glXSwapBuffers through a
   pointer it looked up, so a frame of the game is counted once. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static int log_fd = -2; /* -2: not opened yet, -1: no log wanted or it could not be opened */

static long long nanoseconds(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void note_swap(void) {
  if (log_fd == -2) {
    const char* path = getenv("ORVANTA_SWAP_LOG");
    log_fd =
        path && *path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644) : -1;
  }
  if (log_fd < 0) return;
  const long long now = nanoseconds(CLOCK_MONOTONIC);
  char line[48];
  /* Written at once, one write per swap: the game may be ended by a signal at any moment. */
  const int length =
      snprintf(line, sizeof line, "%lld %lld\n", now, nanoseconds(CLOCK_PROCESS_CPUTIME_ID));
  if (length > 0) (void)!write(log_fd, line, (size_t)length);
}

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  note_swap();
  if (real) real(window);
}

void glXSwapBuffers(void* display, unsigned long drawable) {
  static void (*real)(void*, unsigned long);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "glXSwapBuffers");
  note_swap();
  if (real) real(display, drawable);
}
