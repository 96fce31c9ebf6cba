// The software mixer: voices into float frames with linear interpolation and gain ramps, floats into
// 16-bit PCM, and one segment at a time into a caller's ring, driving the player's ticks as it goes.
#pragma once

#include <cstdint>

#include "music/module.h"
#include "music/voice.h"

namespace vesk {

// The song position reached when a segment was mixed (low bytes of the Module's order and row).
struct SegmentPosition {
    uint8_t order;
    uint8_t row;
};

// Where segments go: `segmentCount` segments of SEGMENT_FRAMES stereo frames (left first) and one
// position record per segment. The show's device ring is RING_SEGMENTS segments long; a tool may use
// a ring of one segment and copy each one out.
struct MixRing {
    int16_t* pcm;
    SegmentPosition* positions;
    int32_t segmentCount;
    int32_t writeIndex;  // next segment to mix
};

// Mixes SEGMENT_FRAMES frames into the segment at the write index, calling the Module's tick handler
// whenever the frames of a tick are used up, records the position, and advances the write index.
// Always whole segments (the show's ring plays on past the end); where in the segment the arrangement
// reported its end is left in the Module's `endFrameInSegment`.
void mixSegment(Module& module, MixRing& ring);

// Adds `frames` frames of every voice playing a sample into `destination` (two floats per frame).
void mixVoices(Voice* voices, int voiceCount, float* destination, int frames);

// Rounds each of the 2 × frames floats to the nearest integer (ties to even) and clamps it to 16 bits.
void toPcm16(int16_t* destination, const float* source, int frames);

}  // namespace vesk
