// Playing hostile modules: a bounded run through the mixer in plain and show mode, checking after
// every segment that the play state stays inside what the module holds.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music_test_support.h"

namespace vesk::test {

// Mixes about `ticks` ticks in `mode` from the start, through mixSegment as the show does; every
// voice must stay inside its sample's values and guard, every position inside the order table.
inline void playTicks(Module& module, ArrangementMode mode, int ticks, const std::string& where) {
    module.arrangement = mode;
    resetPlayback(module);
    std::vector<int16_t> pcm(size_t{SEGMENT_FRAMES} * 2);
    SegmentPosition position{};
    MixRing ring{pcm.data(), &position, 1, 0};
    const int64_t frames = int64_t{ticks} * std::max(module.samplesPerTick, 1);
    for (int64_t mixed = 0; mixed < frames && !module.endReached; mixed += SEGMENT_FRAMES) {
        mixSegment(module, ring);
        ASSERT_GE(module.order, 0) << where;
        ASSERT_LT(module.order, 256) << where;
        for (const Voice& voice : module.voices) {
            if (!voice.sample) continue;
            ASSERT_LE(uint64_t{voice.posInt}, uint64_t{voice.sample->length} + GUARD_SAMPLES - 1) << where;
            ASSERT_LE(voice.stepInt, 255) << where;
        }
    }
}

// Both arrangement modes, `ticks` ticks each.
inline void playBothModes(Module& module, int ticks, const std::string& where) {
    playTicks(module, ArrangementMode::Plain, ticks, where + " (plain)");
    playTicks(module, ArrangementMode::Show, ticks, where + " (show)");
}

}  // namespace vesk::test
