// The driven show's clock arithmetic: frame f shows the time (f + 1) / F s, and the song is heard
// from the sample that time reaches.
#pragma once

#include "music/voice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace vesk {

// The sample heard at the time of frame `frame`: floor((frame + 1) * 44100 / fps).
constexpr uint64_t sampleAtFrame(int64_t frame, int fps) {
    return static_cast<uint64_t>(frame + 1) * OUTPUT_RATE / static_cast<uint64_t>(fps);
}

// The frames whose time lies within a song of `songFrames` samples, and within `seconds` when
// given: the capture's length.
inline int64_t captureFrameCount(uint64_t songFrames, int fps, std::optional<double> seconds) {
    int64_t count = static_cast<int64_t>(songFrames * static_cast<uint64_t>(fps) / OUTPUT_RATE);
    if (seconds) count = std::min(count, static_cast<int64_t>(std::floor(*seconds * fps)));
    return count;
}

// The samples as long as `frameCount` frames at `fps`: what audio.wav and the MP4 carry.
constexpr uint64_t captureSampleCount(int64_t frameCount, int fps) {
    return static_cast<uint64_t>(frameCount) * OUTPUT_RATE / static_cast<uint64_t>(fps);
}

}  // namespace vesk
