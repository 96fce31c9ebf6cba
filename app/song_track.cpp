/*
 * Mixes a song ahead of time into PCM plus one position per segment, then answers lookups by
 * dividing a sample index by SEGMENT_FRAMES. The lookups hold only while positions stays in step
 * with the segments mixed.
 */
#include "app/song_track.h"

#include "music/offline_render.h"
#include "music/voice.h"
#include "state/run_checks.h"

namespace vesk {

SongTrack mixShowSong(Module& module, int64_t calendarSeconds, double maxSeconds) {
    SongTrack track;
    RenderOptions options;
    options.mode = ArrangementMode::Show;
    options.seed = calendarSeconds;
    options.maxSeconds = maxSeconds;
    renderModule(
        module, options,
        [&](const int16_t* frames, size_t frameCount, SegmentPosition position) {
            // The floats the segment was made of are still the Module's: checked before they are kept.
            checkMixerOutput(module.mixFrames.data(), module.mixFrames.size(), position.order, position.row);
            // A frame is two samples, left and right, hence the doubled count.
            track.pcm.insert(track.pcm.end(), frames, frames + frameCount * 2);
            track.positions.push_back(position);
            return true;
        },
        [](double, int, int) {});
    return track;
}

int64_t heardSegment(const SongTrack& track, uint64_t sample) {
    if (track.positions.empty()) return 0;
    const uint64_t segment = sample / SEGMENT_FRAMES;
    // With 3 positions, a sample in segment 5 gives 2. The empty case has already returned, so
    // size() - 1 cannot wrap.
    return static_cast<int64_t>(segment < track.positions.size() ? segment : track.positions.size() - 1);
}

SegmentPosition positionAtSample(const SongTrack& track, uint64_t sample) {
    // heardSegment gives 0 for an empty track too, which would index past the end.
    if (track.positions.empty()) return SegmentPosition{0, 0};
    return track.positions[static_cast<size_t>(heardSegment(track, sample))];
}

}  // namespace vesk
