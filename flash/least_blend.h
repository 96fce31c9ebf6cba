// How far a held cell's new colour must be blended toward white, black or its previous output so
// that its trackers count no transition: the least share of the way, on a grid of 1/1024.
//
// A blend is tested against rules a little stricter than the analyser's (kCaution of each least
// change, a little above the darker-state limit, any red change whether saturated or not), so that
// what the 8-bit pixels finally show stays clear of counting by a margin. Under those rules the
// values a cell may show without counting are one interval of luminance and one of the red measure
// (what lies between its extreme and a least change back, widened where a darker state or a counted
// transition lets more through), so along the straight way from the drawn colour to the target the
// safe shares are those past one point. The point is found from the intervals directly and then
// checked on the grid, two tries instead of ten halvings; it is where the bisection over the same
// grid lands (least_blend_test.cpp holds the two side by side).
#pragma once

#include "flash/flash_thresholds.h"
#include "flash/light.h"
#include "flash/reversal_tracker.h"

#include <algorithm>
#include <cstdint>

namespace vesk::flash {

// The two kinds of transition, as bits of a mask.
enum LightKindBit : uint8_t { kLuminanceBit = 1u << 0, kRedBit = 1u << 1, kBothKindBits = kLuminanceBit | kRedBit };

// The share of each least change that a blend of a held cell must stay under.
constexpr float kCaution = 0.8f;

struct CautiousLuminanceRule {
    static constexpr float kChange = kLuminanceChange * kCaution;
    static constexpr float kDarkerBelow = kDarkerStateBelow + (1.0f - kCaution) * kLuminanceChange;
    static bool moved(float change) { return change >= kChange; }
    static bool counts(float from, uint8_t, float to, uint8_t) { return std::min(from, to) < kDarkerBelow; }
};

// Every large enough change of the red measure counts, saturated red at an end or not: a blend
// toward white or black changes how saturated the cell is, and must not come near counting either way.
struct CautiousRedRule {
    static constexpr float kChangeAbove = kRedChangeAbove * kCaution;
    static bool moved(float change) { return change > kChangeAbove; }
    static bool counts(float, uint8_t, float, uint8_t) { return true; }
};

// A little below kSaturatedRedShare: a colour at the edge of saturated red may cross it when the
// pass writes it in 8 bits, and the analyser then counts the transition it ends.
inline bool isNearlySaturatedRed(const LinearRgb& c) {
    const float sum = c.r + c.g + c.b;
    return sum > 0 && c.r >= (kSaturatedRedShare - 0.02f) * sum;
}

// One frame of a cell's two trackers, of the kinds in `kinds` (bits), by the rules given: the
// kinds whose transition counted.
template <class Luminance, class Red>
uint8_t stepCellLight(CellTrack& luminance, CellTrack& red, const LinearRgb& shown, uint8_t kinds) {
    uint8_t counted = 0;
    if ((kinds & kLuminanceBit) &&
        (ReversalTracker<Luminance>::step(luminance, relativeLuminance(shown), 0) & kTransitionCounted))
        counted |= kLuminanceBit;
    if ((kinds & kRedBit) &&
        (ReversalTracker<Red>::step(red, redMeasure(shown), isNearlySaturatedRed(shown) ? 1 : 0) & kTransitionCounted))
        counted |= kRedBit;
    return counted;
}

// Whether showing `shown` next would count a transition of the `limited` kinds by the cautious rules.
inline uint8_t countsCautiously(CellTrack luminance, CellTrack red, const LinearRgb& shown, uint8_t limited) {
    return stepCellLight<CautiousLuminanceRule, CautiousRedRule>(luminance, red, shown, limited);
}

// `from` blended toward `to` by `share` (0..1), in linear light.
inline LinearRgb blendLight(const LinearRgb& from, const LinearRgb& to, float share) {
    return {from.r + (to.r - from.r) * share, from.g + (to.g - from.g) * share, from.b + (to.b - from.b) * share};
}

// The least share k/1024 (k from 1 to 1024) of the way from `from` toward `toward` that counts no
// transition of the `limited` kinds, the trackers being `luminance` and `red`; 2 when even all the
// way (`toward` itself) counts.
float leastSafeShare(const CellTrack& luminance, const CellTrack& red, const LinearRgb& from, const LinearRgb& toward,
                     uint8_t limited);

// Where along that way (0..1) the cautious rules stop counting, read off the trackers' intervals
// of safe values: what leastSafeShare checks on the grid, which settles the last step.
float pointPastCounting(const CellTrack& luminance, const CellTrack& red, const LinearRgb& from,
                        const LinearRgb& toward, uint8_t limited);

// The same found by halving the way ten times, which assumes what leastSafeShare assumes (the safe
// shares lie past one point) and costs ten tries; leastSafeShare falls back on it where its
// point and the grid disagree.
float leastSafeShareByHalving(const CellTrack& luminance, const CellTrack& red, const LinearRgb& from,
                              const LinearRgb& toward, uint8_t limited);

}  // namespace vesk::flash
