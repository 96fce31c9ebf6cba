// The page's heard position: which song frame the listener hears now, from the sound output's last
// report and the audio context's clocks. Plain numbers in, a frame out: no Web Audio here.
#pragma once

#include <cstdint>

namespace vesk::platform::web {

// One reading of the page's sound clocks. Times are in seconds unless named otherwise; a value the
// browser does not give is left at its default.
struct SoundClockReading {
    double framesPerSecond = 44100;
    // The output's last report: when the context's block starting at frame `reportContextFrame`
    // was rendered, `reportPlayed` song frames had been taken from the queue before it and
    // `reportQueued` more were waiting.
    double reportPlayed = 0;
    double reportContextFrame = 0;
    double reportQueued = 0;
    // The context's clock now: the time of the next block it renders (AudioContext.currentTime).
    double contextTime = 0;
    // getOutputTimestamp(): the context time the speakers play at performance time
    // `outputPerformanceMs`. Absent (as Chromium gives it before sound flows) when that is 0.
    double outputContextTime = 0;
    double outputPerformanceMs = 0;
    double nowMs = 0;  // performance.now() when the reading was taken
    // The latencies the context states, used when there is no output timestamp.
    double outputLatency = 0;
    double baseLatency = 0;
};

// The context time the listener hears now: the output timestamp carried forward to now where there
// is one, otherwise the context's time less its output latency (or its base latency when the output
// latency is not given). Never later than the context's own time, never before 0.
double listenerContextTime(const SoundClockReading& reading);

// The song frame the listener hears now: the report's frame carried to the listener's context time,
// never past what had been queued by then (the output plays silence once it runs dry) and never
// before 0. Callers keep the largest answer so far: the position never runs backwards.
uint64_t heardSongFrame(const SoundClockReading& reading);

}  // namespace vesk::platform::web
