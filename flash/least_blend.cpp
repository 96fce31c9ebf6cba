#include "flash/least_blend.h"

#include <cmath>
#include <limits>

namespace vesk::flash {
namespace {

constexpr int kGridSteps = 1024;  // ten halvings of the way
constexpr float kGridStep = 1.0f / kGridSteps;
// Steps the grid check may walk from the point found before it gives the search to halving: the
// point is off by one step at most where the float rounding of a blend meets an interval's edge.
constexpr int kMostWalkSteps = 4;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The values of one signal a cell may show next without counting, lo to hi. Whether an edge is in
// or out does not matter here: the grid check settles the last step.
struct SafeValues {
    float lo = -kInfinity, hi = kInfinity;
};

// What ReversalTracker<CautiousLuminanceRule>::step counts, read off the other way round. Before
// the first transition (direction 0, anchor the lowest value, extreme the highest) a fall of a least
// change counts when it ends in a darker state, a rise when it starts from one. Later, going further
// the same way counts while the transition has not (a fall: when it reaches a darker state; a rise:
// when it started in one), and turning back by a least change counts as a new transition when its
// darker end is dark enough.
SafeValues safeLuminance(const CellTrack& t) {
    using Rule = CautiousLuminanceRule;
    SafeValues safe;
    if (!(t.flags & CellTrack::kStarted)) return safe;
    const bool counted = t.flags & CellTrack::kCounted;
    if (t.direction == 0) {
        // Anything between the two counts nothing, however far apart they are (the analyser's
        // own least change is larger than the cautious one).
        safe.lo = std::min({t.anchor, t.extreme - Rule::kChange, Rule::kDarkerBelow});
        if (t.anchor < Rule::kDarkerBelow) safe.hi = std::max(t.extreme, t.anchor + Rule::kChange);
    } else if (t.direction > 0) {
        safe.lo = std::min(t.extreme - Rule::kChange, Rule::kDarkerBelow);
        if (!counted && t.anchor < Rule::kDarkerBelow) safe.hi = t.extreme;
    } else {
        if (!counted) safe.lo = std::min(t.extreme, Rule::kDarkerBelow);
        if (t.extreme < Rule::kDarkerBelow) safe.hi = t.extreme + Rule::kChange;
    }
    return safe;
}

// The same for CautiousRedRule, where every large enough change counts.
SafeValues safeRed(const CellTrack& t) {
    using Rule = CautiousRedRule;
    SafeValues safe;
    if (!(t.flags & CellTrack::kStarted)) return safe;
    const bool counted = t.flags & CellTrack::kCounted;
    if (t.direction == 0) {
        safe.lo = std::min(t.anchor, t.extreme - Rule::kChangeAbove);
        safe.hi = std::max(t.extreme, t.anchor + Rule::kChangeAbove);
    } else if (t.direction > 0) {
        safe.lo = t.extreme - Rule::kChangeAbove;
        if (!counted) safe.hi = t.extreme;
    } else {
        if (!counted) safe.lo = t.extreme;
        safe.hi = t.extreme + Rule::kChangeAbove;
    }
    return safe;
}

// The least share s of [0, 1] at which from + (toward - from) s lies within `safe`; `toward` is
// taken to lie within it. Safe shares lie past that one point, as the interval is.
float leastShareWithin(float from, float toward, const SafeValues& safe) {
    if (from >= safe.lo && from <= safe.hi) return 0.0f;
    const float edge = from < safe.lo ? safe.lo : safe.hi;
    const float slope = toward - from;
    if (slope == 0.0f) return 1.0f;
    return std::clamp((edge - from) / slope, 0.0f, 1.0f);
}

}  // namespace

// The red measure is kRedMeasureScale * max(0, R - G - B): R - G - B is straight along the way,
// and any value of it at or below zero measures 0.
float pointPastCounting(const CellTrack& luminance, const CellTrack& red, const LinearRgb& from,
                        const LinearRgb& toward, uint8_t limited) {
    float share = 0.0f;
    if (limited & kLuminanceBit)
        share = std::max(share, leastShareWithin(relativeLuminance(from), relativeLuminance(toward),
                                                 safeLuminance(luminance)));
    if (limited & kRedBit) {
        const SafeValues measure = safeRed(red);
        SafeValues excess;
        excess.lo = measure.lo > 0.0f ? measure.lo / kRedMeasureScale : -kInfinity;
        excess.hi = measure.hi / kRedMeasureScale;
        share = std::max(share, leastShareWithin(from.r - from.g - from.b, toward.r - toward.g - toward.b, excess));
    }
    return share;
}

// Step k of the grid is the blend by k/1024, and step 1024 is `toward` itself (the blend by 1 may
// round off it); what the halving tries at each step is the same colour.
float leastSafeShare(const CellTrack& luminance, const CellTrack& red, const LinearRgb& from, const LinearRgb& toward,
                     uint8_t limited) {
    if (countsCautiously(luminance, red, toward, limited)) return 2.0f;
    const auto countsAtStep = [&](int step) {
        if (step >= kGridSteps) return false;
        return countsCautiously(luminance, red, blendLight(from, toward, step * kGridStep), limited) != 0;
    };
    const float point = pointPastCounting(luminance, red, from, toward, limited);
    int step = std::clamp(static_cast<int>(std::ceil(point * kGridSteps)), 1, kGridSteps);
    if (countsAtStep(step)) {
        for (int walked = 1; countsAtStep(++step); ++walked)
            if (walked == kMostWalkSteps) return leastSafeShareByHalving(luminance, red, from, toward, limited);
    } else {
        for (int walked = 0; step > 1 && !countsAtStep(step - 1); --step)
            if (++walked > kMostWalkSteps) return leastSafeShareByHalving(luminance, red, from, toward, limited);
    }
    return step * kGridStep;
}

float leastSafeShareByHalving(const CellTrack& luminance, const CellTrack& red, const LinearRgb& from,
                              const LinearRgb& toward, uint8_t limited) {
    if (countsCautiously(luminance, red, toward, limited)) return 2.0f;
    float unsafe = 0.0f, safe = 1.0f;
    for (int step = kGridSteps; step > 1; step /= 2) {
        const float middle = 0.5f * (safe + unsafe);
        if (countsCautiously(luminance, red, blendLight(from, toward, middle), limited))
            unsafe = middle;
        else
            safe = middle;
    }
    return safe;
}

}  // namespace vesk::flash
