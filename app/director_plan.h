// The director's decisions for one frame, apart from any GL call: the order-change bookkeeping,
// the clear flag, the progress value, the two slots, the post-processing variant and its numbers,
// and the band pass's times. directFrame (director.cpp) carries them out.
#pragma once

#include "state/app_state.h"

#include <cstdint>

namespace vesk {

constexpr int32_t kBackgroundSlots = 14;
constexpr int32_t kForegroundSlots = 11;

// Background slot (order + 4) mod 14.
constexpr int32_t backgroundSlot(int32_t order) { return (order + 4) % kBackgroundSlots; }
// Foreground slot 10 for order 0, else (order + runSeed2) mod 11.
constexpr int32_t foregroundSlot(int32_t order, int32_t runSeed2) {
    return order == 0 ? 10 : (order + runSeed2) % kForegroundSlots;
}

// What the first half of a frame decided (steps 1 to 4 of the director).
struct DirectorFrame {
    bool orderChanged = false;
    bool clear = false;
    float progress = 0;
    int32_t background = 0;  // slot 0..13
    int32_t foreground = 0;  // slot 0..10
};

// Takes the progress window, notices a new order entry (drawing the three order seeds and, on the
// sixteenth change, a new postPassChoice from the C-library-style generator) and decides the
// frame's clear flag, progress and slots. Writes the director's fields of `state`.
DirectorFrame beginDirectorFrame(AppState& state, int32_t order, int32_t nowMs);

enum class PostVariant { Displace = 0, Wave = 1, DisplaceByRow = 2, WaveByRow = 3, Copy = 4 };

// One post-processing pass and its arguments; the displacement map itself is drawn at random when
// the pass runs (randomSetTexture), from set `displaceSet`.
struct PostPass {
    PostVariant variant = PostVariant::Copy;
    int32_t displaceSet = 0;  // postPassChoice mod 4, for the two displace variants
    float amount = 0, alpha = 0;
    float xfreq = 0, yfreq = 0, xphase = 0, yphase = 0, xamp = 0, yamp = 0;
};

PostPass planPostPass(int32_t postPassChoice, int32_t order, int32_t row, int32_t nowMs);

// tan(0.000015 nowMs + 0.3) * 25 + 8 truncated toward zero; held inside the int32 range near the
// tangent's pole (at about 84.7 s).
int32_t bandPassTimes(int32_t nowMs);

}  // namespace vesk
