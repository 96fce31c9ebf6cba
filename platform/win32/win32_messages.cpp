// One pending window message at a time from the thread's queue, sorted into the kinds the main
// loop tells apart; the taken message is kept for dispatchMessage.
#include "win32_internal.h"
#include "platform/platform.h"

namespace vesk::platform {
namespace {

MSG takenMessage{};

}  // namespace

WindowMessage takeMessage() {
    // A zero-filled record when nothing was waiting: dispatching it then does nothing.
    takenMessage = MSG{};
    if (!PeekMessageA(&takenMessage, nullptr, 0, 0, PM_REMOVE)) return WindowMessage::None;
    switch (takenMessage.message) {
    case WM_QUIT: return WindowMessage::Quit;
    case WM_KEYDOWN: return takenMessage.wParam == VK_ESCAPE ? WindowMessage::Escape : WindowMessage::OtherKey;
    default: return WindowMessage::Other;
    }
}

void dispatchMessage() {
    TranslateMessage(&takenMessage);
    DispatchMessageA(&takenMessage);
}

}  // namespace vesk::platform
