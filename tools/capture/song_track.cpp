/*
 * Renders the song to PCM in memory, noting a position for each block delivered, so that a sample
 * number can later be turned back into a place in the song.
 */
#include "tools/capture/song_track.h"

#include "music/offline_render.h"
#include "music/voice.h"

namespace vesk::capture {

SongTrack mixShowSong(Module& module, int64_t calendarSeconds, double maxSeconds) {
    SongTrack track;
    RenderOptions options;
    options.mode = ArrangementMode::Show;
    options.seed = calendarSeconds;
    options.maxSeconds = maxSeconds;
    renderModule(
        module, options,
        [&](const int16_t* frames, size_t frameCount, SegmentPosition position) {
            // Each frame is two interleaved 16-bit values.
            track.pcm.insert(track.pcm.end(), frames, frames + frameCount * 2);
            track.positions.push_back(position);
            return true;
        },
        [](double, int, int) {});
    return track;
}

SegmentPosition positionAtSample(const SongTrack& track, uint64_t sample) {
    if (track.positions.empty()) return SegmentPosition{0, 0};
    const uint64_t segment = sample / SEGMENT_FRAMES;
    // A sample past the end gets the last position.
    return track.positions[segment < track.positions.size() ? segment : track.positions.size() - 1];
}

}  // namespace vesk::capture
