/* Preloaded into the game by bench/window_cpu.sh: counts the frames the game presents and, over
   a stretch of them after a warm-up, the CPU time of the whole process (every thread, the
   software renderer's included) and the wall time. Writes one line to $ORVANTA_FRAMES_OUT when
   the stretch is over and changes nothing the game does. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Window SDL_Window;

static void (*real_swap)(SDL_Window*);
static long presented;
static double cpu_start, wall_start;

static double seconds(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static long setting(const char* name, long fallback) {
  const char* text = getenv(name);
  return text != NULL && atol(text) > 0 ? atol(text) : fallback;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
  if (real_swap == NULL) real_swap = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  real_swap(window);
  presented += 1;
  const long warm_up = setting("ORVANTA_WARM_UP_FRAMES", 120);
  const long measured = setting("ORVANTA_MEASURED_FRAMES", 600);
  if (presented == warm_up) {
    cpu_start = seconds(CLOCK_PROCESS_CPUTIME_ID);
    wall_start = seconds(CLOCK_MONOTONIC);
  } else if (presented == warm_up + measured) {
    const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu_start;
    const double wall = seconds(CLOCK_MONOTONIC) - wall_start;
    const char* path = getenv("ORVANTA_FRAMES_OUT");
    FILE* out = path != NULL ? fopen(path, "w") : NULL;
    if (out == NULL) return;
    fprintf(out, "frames %ld cpu_s %.3f wall_s %.3f cpu_ms_per_frame %.3f fps %.1f\n", measured, cpu,
            wall, cpu * 1e3 / (double)measured, (double)measured / wall);
    fclose(out);
  }
}
