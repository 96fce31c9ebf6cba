// The whole song of a driven show, mixed ahead: the PCM the device would play and the song position
// recorded for every segment, so a frame can ask what is heard at its time.
#pragma once

#include "music/mixer.h"
#include "music/module.h"

#include <cstdint>
#include <vector>

namespace vesk {

struct SongTrack {
    std::vector<int16_t> pcm;                 // interleaved stereo frames from the start of playback
    std::vector<SegmentPosition> positions;  // one a segment of SEGMENT_FRAMES frames
    uint64_t frames() const { return pcm.size() / 2; }
};

// Mixes `module` through the show's arrangement with the first row seeded by `calendarSeconds`,
// until the arrangement ends or `maxSeconds` have been mixed. Leaves the calling thread's
// generator as the show's main thread has it once playback has started.
SongTrack mixShowSong(Module& module, int64_t calendarSeconds, double maxSeconds);

// The segment heard `sample` frames after playback started, counted from 0 (the last one's once the
// track is over).
int64_t heardSegment(const SongTrack& track, uint64_t sample);

// The position of the sample heard `sample` frames after playback started (the last one's once
// the track is over); (0, 0) for an empty track.
SegmentPosition positionAtSample(const SongTrack& track, uint64_t sample);

}  // namespace vesk
