// Rendering a module to PCM with no device, segment by segment the way the presentation's output
// fills its ring, ending at the exact frame at which the arrangement ends. Used by xmrender and the
// capture tool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "music/mixer.h"
#include "music/module.h"

namespace vesk {

struct RenderOptions {
    ArrangementMode mode = ArrangementMode::Plain;
    int64_t seed = 0;          // show: the calendar seconds the first row seeds the generator with
    double maxSeconds = 3600;  // a song that never ends stops here
};

// Each piece of PCM (interleaved stereo frames) with the song position recorded for its segment; return
// false to stop. Every piece is SEGMENT_FRAMES frames except the last, which is cut at the exact frame at
// which the arrangement ended.
using RenderSink = std::function<bool(const int16_t* frames, size_t frameCount, SegmentPosition position)>;

// Renders `module` from its start until its arrangement ends, the sink refuses a piece, or the segment
// that reaches maxSeconds has been handed over (at least one segment); `progress`, when given, is
// called about once per second of audio. Returns the number of frames handed to the sink.
//
// The show's random draws come out as in the presentation: the first RING_SEGMENTS segments on the
// calling thread's generator (the first row reseeds it with `seed`), the rest on a generator seeded
// with mixingThreadSeed, standing for the mixing thread's. On return the calling thread's generator is
// where startPlayback leaves the presentation's main thread: after the first row's reseed and the draws
// of the whole first ring (mixed to its end, unheard, when the render stops sooner), untouched by the
// later draws. Plain mode draws nothing.
//
// An arrangement-end hook set by the caller is not called during the render (it may end the process);
// it is set again before returning. One render at a time per process.
uint64_t renderModule(Module& module, const RenderOptions& options, const RenderSink& sink,
                      const std::function<void(double seconds, int order, int row)>& progress);

}  // namespace vesk
