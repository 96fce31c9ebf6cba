/* Preloaded into the show (LD_PRELOAD) to make its frames slow without touching the show: every
   buffer swap from the VESK_SLOW_SWAP_FROM-th on (1-based, default 1) first sleeps
   VESK_SLOW_SWAP_MS milliseconds, then swaps as usual. The loading bar's draws are swaps too. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

typedef void (*SwapWindow)(void* window);

static long settingOf(const char* name, long fallback) {
    const char* text = getenv(name);
    return text && *text ? strtol(text, NULL, 10) : fallback;
}

void SDL_GL_SwapWindow(void* window) {
    static SwapWindow real = NULL;
    static long swaps = 0;
    if (!real) real = (SwapWindow)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    const long delayMs = settingOf("VESK_SLOW_SWAP_MS", 0);
    if (++swaps >= settingOf("VESK_SLOW_SWAP_FROM", 1) && delayMs > 0) {
        struct timespec pause = {delayMs / 1000, (delayMs % 1000) * 1000000L};
        while (nanosleep(&pause, &pause) != 0) {}
    }
    real(window);
}
