// One pending window message at a time, sorted into the kinds the main loop tells apart.
#include "platform/platform.h"
#include "sdl_internal.h"

#include <SDL.h>

namespace vesk::platform {
namespace {

SDL_Event takenEvent{};
bool hasTakenEvent = false;

}  // namespace

WindowMessage takeMessage() {
    hasTakenEvent = SDL_WasInit(SDL_INIT_VIDEO) && SDL_PollEvent(&takenEvent) == 1;
    if (!hasTakenEvent) return WindowMessage::None;
    switch (takenEvent.type) {
    case SDL_QUIT: return WindowMessage::Quit;
    case SDL_KEYDOWN:
        return takenEvent.key.keysym.sym == SDLK_ESCAPE ? WindowMessage::Escape : WindowMessage::OtherKey;
    default: return WindowMessage::Other;
    }
}

void dispatchMessage() {
    if (!hasTakenEvent) return;
    hasTakenEvent = false;
    // The window procedure's one duty: a close request posts the quit request (the window stays).
    if (takenEvent.type == SDL_WINDOWEVENT && takenEvent.window.event == SDL_WINDOWEVENT_CLOSE) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

}  // namespace vesk::platform
