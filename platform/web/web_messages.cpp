// One pending window message at a time, from the page's key-down events.
// The canvas has no close button: leaving or reloading the page ends everything with it.
#include "platform/platform.h"

#include <cstring>
#include <deque>
#include <emscripten/html5.h>

namespace vesk::platform {
namespace {

std::deque<WindowMessage> pending;
bool listening = false;

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    pending.push_back(std::strcmp(event->key, "Escape") == 0 ? WindowMessage::Escape : WindowMessage::OtherKey);
    return EM_FALSE;  // the browser keeps its own keys (F11, reload)
}

}  // namespace

WindowMessage takeMessage() {
    if (!listening) {
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKeyDown);
        listening = true;
    }
    if (pending.empty()) return WindowMessage::None;
    const WindowMessage message = pending.front();
    pending.pop_front();
    return message;
}

// A key-down needs no translation or dispatch: the page's window has no procedure behind it.
void dispatchMessage() {}

}  // namespace vesk::platform
