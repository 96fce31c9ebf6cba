// The main loop. The message test comes before the frame, so a frame is drawn only when the
// queue is empty, and the song position is read afresh before every message and every frame.
#include "app/main_loop.h"

#include "state/app_state.h"
#include "app/frame.h"
#include "app/song.h"

namespace vesk {

LoopStep decideLoopStep(platform::WindowMessage message) {
    switch (message) {
    case platform::WindowMessage::None: return LoopStep::DrawFrame;
    case platform::WindowMessage::Quit:
    case platform::WindowMessage::Escape: return LoopStep::Leave;
    case platform::WindowMessage::OtherKey: return LoopStep::Discard;
    case platform::WindowMessage::Other: return LoopStep::Dispatch;
    }
    return LoopStep::Dispatch;
}

const MainLoopIo& mainLoopIo() {
    static const MainLoopIo io{readSongPosition, platform::takeMessage, platform::dispatchMessage, drawFrame};
    return io;
}

void runMainLoop(const MainLoopIo& io) {
    for (;;) {
        int order = 0, row = 0;
        io.readSongPosition(&order, &row);
        switch (decideLoopStep(io.takeMessage())) {
        case LoopStep::Leave: return;
        case LoopStep::Discard: break;
        case LoopStep::Dispatch: io.dispatchMessage(); break;
        case LoopStep::DrawFrame: io.drawFrame(order, row); break;
        }
    }
}

}  // namespace vesk
