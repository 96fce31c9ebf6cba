// One frame: clear, the fixed 45-degree perspective, the frame time, the director, the swap.
#include "app/frame.h"

#include "app/capture_log.h"
#include "app/director.h"
#include "app/frame_log.h"
#include "app/gl_checks.h"
#include "platform/gl.h"
#include "platform/platform.h"
#include "state/app_state.h"

namespace vesk {

// Counts the frame before any of its GL work, so that a failed check names the right frame.
void setUpFrame() {
    noteFrameBegins();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 0.01, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

int32_t advanceFrameTime() {
    appState.frameClock.update();
    return static_cast<int32_t>(appState.frameClock.elapsedMs());  // truncated toward zero
}

FrameRecord drawFrameContents(int order, int row) {
    setUpFrame();
    FrameRecord record;
    // Read once and passed down, so the scenes' progress, the post pass and the band pass agree on
    // the time.
    record.nowMs = advanceFrameTime();
    record.director = directFrame(order, row, record.nowMs);
    return record;
}

void drawFrame(int order, int row) {
    // Counts from 0 for the whole run; reportPresentedFrame relies on the 0 to send the header.
    static int64_t presentedFrames = 0;
    beginFrameTiming();
    const FrameRecord record = drawFrameContents(order, row);
    // Closes the passes' share; directFrame has already marked the end of the scenes.
    markFramePart(FramePart::Passes);
    const int64_t frame = presentedFrames++;
    reportPresentedFrame(frame, captureLogLine(frame, order, row, record, appState.postPassChoice));
    platform::swapBuffers(appState.window);
    // Stays after swapBuffers, since the time since the last mark is logged as the swap's.
    endFrameTiming(order, row, record);
}

}  // namespace vesk
