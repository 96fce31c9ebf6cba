/*
 * Mixes the whole song first, then draws each frame at a time computed from its number. The mixed
 * track supplies the order and row, and the driven clock supplies the frame time, both from the
 * same frame number.
 */
#include "app/driven_show.h"

#include "app/capture_log.h"
#include "app/driven_clock.h"
#include "app/driven_timing.h"
#include "state/app_state.h"
#include "state/run_checks.h"

namespace vesk {

DrivenShow startDrivenShow(const DrivenShowRequest& request) {
    DrivenShow show;
    show.fps = request.fps;
    // A second more than asked, so the last frame's heard segment is always mixed.
    const double mixSeconds = request.seconds ? *request.seconds + 1 : kWholeShowSeconds;
    show.track = mixShowSong(*appState.module, request.seedSeconds, mixSeconds);
    show.frameCount = captureFrameCount(show.track.frames(), request.fps, request.seconds);
    show.sampleCount = captureSampleCount(show.frameCount, request.fps);
    startDrivenClock(&appState.frameClock, request.fps);
    return show;
}

DrivenFrame drawDrivenFrame(const DrivenShow& show, int64_t frame) {
    // At 60 fps and 44100 samples a second, frame 0 hears sample 735.
    const uint64_t sample = sampleAtFrame(frame, show.fps);
    DrivenFrame drawn;
    drawn.position = positionAtSample(show.track, sample);
    checkHeardPosition(heardSegment(show.track, sample), drawn.position.order, drawn.position.row);
    // Has to precede drawFrameContents, which updates the frame clock and would otherwise read the
    // previous frame's tick.
    driveClockToFrame(frame);
    drawn.record = drawFrameContents(drawn.position.order, drawn.position.row);
    return drawn;
}

std::string drivenFrameLogLine(int64_t frame, const DrivenFrame& drawn) {
    // The choice comes from appState, not from `drawn`, so build the line before drawing the next
    // frame.
    return captureLogLine(frame, drawn.position.order, drawn.position.row, drawn.record, appState.postPassChoice);
}

}  // namespace vesk
