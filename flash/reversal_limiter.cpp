#include "flash/reversal_limiter.h"

#include "flash/flash_analyser.h"

#include <cmath>

namespace vesk::flash {
namespace {

constexpr double kLongAgo = -1e300;
// Frame times may be whole milliseconds: a transition a whole window ago, give or take this much,
// is taken as still within it (the cautious side).
constexpr double kWindowSlackMs = 0.5;
// Halvings of the blend share when a cell is held: the share is then within 1/1024 of the largest
// safe one, finer than the 1/255 steps of the hold.
constexpr int kBisections = 10;

LinearRgb blend(const LinearRgb& from, const LinearRgb& to, float share) {
    return {from.r + (to.r - from.r) * share, from.g + (to.g - from.g) * share, from.b + (to.b - from.b) * share};
}

}  // namespace

uint8_t ReversalLimiter::step(CellTrack& luminance, CellTrack& red, const LinearRgb& shown) {
    uint8_t counted = 0;
    if (ReversalTracker<CautiousLuminanceRule>::step(luminance, relativeLuminance(shown), 0) & kTransitionCounted)
        counted |= 1u << kLuminance;
    if (ReversalTracker<CautiousRedRule>::step(red, redMeasure(shown), isNearlySaturatedRed(shown) ? 1 : 0) &
        kTransitionCounted)
        counted |= 1u << kRed;
    return counted;
}

bool isNearlySaturatedRed(const LinearRgb& c) {
    const float sum = c.r + c.g + c.b;
    return sum > 0 && c.r >= (kSaturatedRedShare - 0.02f) * sum;
}

ReversalLimiter::ReversalLimiter(const ReversalLimiterSetup& setup)
    : grid_(setup.grid),
      windowMs_(setup.windowMs),
      slots_(std::max(1, setup.transitionsPerSecond) + 1),
      allowancePixels_(setup.smallAreaShare * flashingAreaPixels(setup.grid.width, setup.grid.height)) {
    const size_t cells = static_cast<size_t>(grid_.cellCount());
    output_.resize(cells);
    wants_.resize(cells);
    for (int kind = 0; kind < kKinds; ++kind) {
        tracks_[kind].assign(cells, CellTrack{});
        counted_[kind].timesMs.assign(cells * static_cast<size_t>(slots_), kLongAgo);
        counted_[kind].next.assign(cells, 0);
    }
}

bool ReversalLimiter::withinWindow(double timeMs) const { return nowMs_ - timeMs < windowMs_ - kWindowSlackMs; }

// The slot `next` holds the oldest of the last `slots_` counted transitions, the one after it the
// oldest of the last slots_ - 1 (the budget).
bool ReversalLimiter::budgetFull(Kind kind, size_t cell) const {
    const CountedTimes& c = counted_[kind];
    const size_t slot = (c.next[cell] + 1u) % static_cast<size_t>(slots_);
    return withinWindow(c.timesMs[cell * static_cast<size_t>(slots_) + slot]);
}

bool ReversalLimiter::overBudget(Kind kind, size_t cell) const {
    const CountedTimes& c = counted_[kind];
    return withinWindow(c.timesMs[cell * static_cast<size_t>(slots_) + c.next[cell]]);
}

void ReversalLimiter::record(Kind kind, size_t cell) {
    CountedTimes& c = counted_[kind];
    c.timesMs[cell * static_cast<size_t>(slots_) + c.next[cell]] = nowMs_;
    c.next[cell] = static_cast<uint8_t>((c.next[cell] + 1) % slots_);
}

uint8_t ReversalLimiter::countsAt(size_t cell, const LinearRgb& shown) const {
    CellTrack luminance = tracks_[kLuminance][cell], red = tracks_[kRed][cell];
    return step(luminance, red, shown);
}

// The largest share of the way from `from` (the previous output, always safe: the tracker has seen
// it) to `to` that counts no transition of the `limited` kinds. Counting starts where the light has
// come back far enough from its extreme, or gone far enough past a limit, so the safe shares are
// those below one point along the way, which bisection finds.
float ReversalLimiter::safeShare(size_t cell, const LinearRgb& from, const LinearRgb& to, uint8_t limited) const {
    float safe = 0.0f, unsafe = 1.0f;
    for (int i = 0; i < kBisections; ++i) {
        const float middle = 0.5f * (safe + unsafe);
        if (countsAt(cell, blend(from, to, middle)) & limited)
            unsafe = middle;
        else
            safe = middle;
    }
    return safe;
}

LimiterFrame ReversalLimiter::limit(const LinearRgb* candidate, HoldShare* hold, double timeMs) {
    nowMs_ = timeMs;
    const size_t cells = output_.size();
    LimiterFrame result;
    // Which cells the new frame would take over their budget, and whether, together with the cells
    // already over it, they make a large area (of each kind apart, as the thresholds count them).
    // On the first frame the trackers start and nothing counts, so it is shown as it is.
    double overPixels[kKinds] = {0, 0};
    for (size_t c = 0; c < cells; ++c) {
        uint8_t wants = 0;
        const uint8_t counted = countsAt(c, candidate[c]);
        for (int kind = 0; kind < kKinds; ++kind) {
            const Kind k = static_cast<Kind>(kind);
            const bool over = overBudget(k, c);
            if ((counted >> kind & 1u) && budgetFull(k, c)) wants |= static_cast<uint8_t>(1u << kind);
            if (over || (wants >> kind & 1u)) overPixels[kind] += grid_.cellPixels[c];
        }
        wants_[c] = wants;
    }
    uint8_t limitedKinds = 0;
    for (int kind = 0; kind < kKinds; ++kind)
        if (overPixels[kind] > allowancePixels_) limitedKinds |= static_cast<uint8_t>(1u << kind);

    double heldPixels = 0;
    for (size_t c = 0; c < cells; ++c) {
        const uint8_t limited = wants_[c] & limitedKinds;
        HoldShare share = 0;
        LinearRgb shown = candidate[c];
        if (limited) {
            const float keep = 1.0f - safeShare(c, output_[c], candidate[c], limited);
            // Rounded up: a little more of the previous output is the safe side.
            share = static_cast<HoldShare>(std::min(255.0f, std::ceil(keep * 255.0f)));
            shown = blend(output_[c], candidate[c], 1.0f - share / 255.0f);
            ++result.heldCells;
            heldPixels += grid_.cellPixels[c];
        }
        hold[c] = share;
        output_[c] = shown;
        const uint8_t counted = step(tracks_[kLuminance][c], tracks_[kRed][c], shown);
        for (int kind = 0; kind < kKinds; ++kind)
            if (counted >> kind & 1u) record(static_cast<Kind>(kind), c);
    }
    result.heldShare = heldPixels / (static_cast<double>(grid_.width) * grid_.height);
    return result;
}

}  // namespace vesk::flash
