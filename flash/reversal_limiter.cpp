#include "flash/reversal_limiter.h"

#include "flash/flash_analyser.h"

#include <cmath>
#include <type_traits>

namespace vesk::flash {
namespace {

constexpr double kLongAgo = -1e300;
// Frame times may be whole milliseconds: a transition a whole window ago, give or take this much,
// is taken as still within it (the cautious side).
constexpr double kWindowSlackMs = 0.5;
// Halvings of the blend share when a cell is held: the share is then within 1/1024 of the least
// safe one, finer than the 1/255 steps of the hold.
constexpr int kBisections = 10;

LinearRgb blend(const LinearRgb& from, const LinearRgb& to, float share) {
    return {from.r + (to.r - from.r) * share, from.g + (to.g - from.g) * share, from.b + (to.b - from.b) * share};
}

}  // namespace

// A little below kSaturatedRedShare: a colour at the edge of saturated red may cross it when the
// pass writes it in 8 bits, and the analyser then counts the transition it ends.
bool isNearlySaturatedRed(const LinearRgb& c) {
    const float sum = c.r + c.g + c.b;
    return sum > 0 && c.r >= (kSaturatedRedShare - 0.02f) * sum;
}

template <bool Exact>
uint8_t ReversalLimiter::step(CellTrack& luminance, CellTrack& red, const LinearRgb& shown, uint8_t kinds) {
    using Luminance = std::conditional_t<Exact, LuminanceRule, CautiousLuminanceRule>;
    using Red = std::conditional_t<Exact, RedRule, CautiousRedRule>;
    uint8_t counted = 0;
    if ((kinds >> kLuminance & 1u) &&
        (ReversalTracker<Luminance>::step(luminance, relativeLuminance(shown), 0) & kTransitionCounted))
        counted |= 1u << kLuminance;
    if ((kinds >> kRed & 1u) &&
        (ReversalTracker<Red>::step(red, redMeasure(shown), isNearlySaturatedRed(shown) ? 1 : 0) & kTransitionCounted))
        counted |= 1u << kRed;
    return counted;
}

LinearRgb heldColour(const LinearRgb& drawn, const LinearRgb& previous, const CellHold& hold) {
    LinearRgb c = blend(drawn, LinearRgb{1, 1, 1}, hold.towardWhite / 255.0f);
    c = blend(c, LinearRgb{0, 0, 0}, hold.towardBlack / 255.0f);
    return blend(c, previous, hold.towardPrevious / 255.0f);
}

ReversalLimiter::ReversalLimiter(const ReversalLimiterSetup& setup)
    : grid_(setup.grid),
      workers_(setup.threads),
      windowMs_(setup.windowMs),
      slots_(std::max(1, setup.transitionsPerSecond) + 1),
      allowancePixels_(setup.smallAreaShare * flashingAreaPixels(setup.grid.width, setup.grid.height)) {
    const size_t cells = static_cast<size_t>(grid_.cellCount());
    output_.resize(cells);
    shareSums_.resize(static_cast<size_t>(workers_.shares()));
    wants_.resize(cells);
    full_.resize(cells);
    for (int kind = 0; kind < kKinds; ++kind) {
        tracks_[kind].assign(cells, CellTrack{});
        counted_[kind].timesMs.assign(cells * static_cast<size_t>(slots_), kLongAgo);
        counted_[kind].next.assign(cells, 0);
        counted_[kind].newestMs.assign(cells, kLongAgo);
    }
}

bool ReversalLimiter::withinWindow(double timeMs) const { return nowMs_ - timeMs < windowMs_ - kWindowSlackMs; }

// The slot `next` holds the oldest of the last `slots_` counted transitions, the one after it the
// oldest of the last slots_ - 1 (the budget).
bool ReversalLimiter::budgetFull(Kind kind, size_t cell) const {
    const CountedTimes& c = counted_[kind];
    if (!withinWindow(c.newestMs[cell])) return false;
    const int slot = c.next[cell] + 1 == slots_ ? 0 : c.next[cell] + 1;  // every cell asks, every frame: no division
    return withinWindow(c.timesMs[cell * static_cast<size_t>(slots_) + static_cast<size_t>(slot)]);
}

bool ReversalLimiter::overBudget(Kind kind, size_t cell) const {
    const CountedTimes& c = counted_[kind];
    if (!withinWindow(c.newestMs[cell])) return false;
    return withinWindow(c.timesMs[cell * static_cast<size_t>(slots_) + c.next[cell]]);
}

void ReversalLimiter::record(Kind kind, size_t cell) {
    CountedTimes& c = counted_[kind];
    c.timesMs[cell * static_cast<size_t>(slots_) + c.next[cell]] = nowMs_;
    c.newestMs[cell] = nowMs_;
    c.next[cell] = static_cast<uint8_t>(c.next[cell] + 1 == slots_ ? 0 : c.next[cell] + 1);
}

template <bool Exact>
uint8_t ReversalLimiter::countsAt(size_t cell, const LinearRgb& shown, uint8_t limited) const {
    CellTrack luminance = tracks_[kLuminance][cell], red = tracks_[kRed][cell];
    return step<Exact>(luminance, red, shown, limited);
}

// The least share of the way from `from` to `toward` that counts no transition of the `limited`
// kinds, or 2 when even all the way does. Counting starts where the light has come back far enough
// from its extreme, or gone far enough past a limit, so along the way the safe shares are those
// beyond one point, which bisection finds. Once the share is sure to come out above `beaten` (a
// share another blend already has), the search stops and says 2: this blend will not be chosen.
float ReversalLimiter::leastSafeShare(size_t cell, const LinearRgb& from, const LinearRgb& toward,
                                      uint8_t limited, float beaten) const {
    if (countsAt<false>(cell, toward, limited)) return 2.0f;
    float unsafe = 0.0f, safe = 1.0f;
    for (int i = 0; i < kBisections; ++i) {
        if (unsafe >= beaten) return 2.0f;  // the share found would be above unsafe
        const float middle = 0.5f * (safe + unsafe);
        if (countsAt<false>(cell, blend(from, toward, middle), limited))
            unsafe = middle;
        else
            safe = middle;
    }
    return safe;
}

// The least of the three blends that keeps the cell from counting. The previous output always
// does (the tracker has seen it), so one is always found.
CellHold ReversalLimiter::leastHold(size_t cell, const LinearRgb& candidate, uint8_t limited) const {
    // Each search stops early once it would lose to one before it (ties go to the earlier one), so
    // the one chosen and its share are what three whole searches give.
    const float white = leastSafeShare(cell, candidate, LinearRgb{1, 1, 1}, limited, 2.0f);
    const float black = leastSafeShare(cell, candidate, LinearRgb{0, 0, 0}, limited, white);
    const float previous =
        std::min(1.0f, leastSafeShare(cell, candidate, output_[cell], limited, std::min(white, black)));
    // Rounded up: a little more blend is the safe side.
    const auto share = [](float s) { return static_cast<uint8_t>(std::min(255.0f, std::ceil(s * 255.0f))); };
    CellHold hold;
    if (white <= black && white <= previous)
        hold.towardWhite = share(white);
    else if (black <= previous)
        hold.towardBlack = share(black);
    else
        hold.towardPrevious = share(previous);
    // Rounding, or a tag that flips along the way, may leave the blend found short: the previous
    // output itself is sure.
    if (countsAt<false>(cell, heldColour(candidate, output_[cell], hold), limited)) hold = CellHold{0, 0, 255, 0};
    return hold;
}

LimiterFrame ReversalLimiter::limit(const LinearRgb* candidate, CellHold* hold, double timeMs) {
    nowMs_ = timeMs;
    const size_t cells = output_.size(), rowCells = static_cast<size_t>(grid_.columns);
    std::vector<ShareSums>& sums = shareSums_;
    std::fill(sums.begin(), sums.end(), ShareSums{});

    // Which cells the new frame would take over their budget, and whether, together with the cells
    // already over it, they make a large area (of each kind apart, as the thresholds count them).
    // On the first frame the trackers start and nothing counts, so it is shown as it is.
    workers_.run(cells, rowCells, [&](int share, size_t first, size_t end) {
        double* overPixels = sums[static_cast<size_t>(share)].overPixels;
        for (size_t c = first; c < end; ++c) {
            // Only a cell whose budget is full can want more; most have room, and are not tried.
            uint8_t full = 0;
            for (int kind = 0; kind < kKinds; ++kind)
                if (budgetFull(static_cast<Kind>(kind), c)) full |= static_cast<uint8_t>(1u << kind);
            const uint8_t wants = full ? countsAt<true>(c, candidate[c], full) : 0;
            for (int kind = 0; kind < kKinds; ++kind)
                if ((wants >> kind & 1u) || ((full >> kind & 1u) && overBudget(static_cast<Kind>(kind), c)))
                    overPixels[kind] += grid_.cellPixels[c];
            wants_[c] = wants;
            full_[c] = full;
        }
    });
    uint8_t limitedKinds = 0;
    for (int kind = 0; kind < kKinds; ++kind) {
        double overPixels = 0;
        for (const ShareSums& share : sums) overPixels += share.overPixels[kind];
        if (overPixels > allowancePixels_) limitedKinds |= static_cast<uint8_t>(1u << kind);
    }

    workers_.run(cells, rowCells, [&](int share, size_t first, size_t end) {
        ShareSums& sum = sums[static_cast<size_t>(share)];
        for (size_t c = first; c < end; ++c) {
            // A blend that keeps one kind from counting must not make the other count either, where
            // that one's budget is full too.
            hold[c] = wants_[c] & limitedKinds ? leastHold(c, candidate[c], full_[c]) : CellHold{};
            if (hold[c].held()) {
                ++sum.heldCells;
                sum.heldPixels += grid_.cellPixels[c];
            }
            // The trackers follow what the analyser will see: a cell left alone is the mean of the
            // very pixels it will read; a held one, as near as one colour can say, the blend as the
            // pass writes it in 8 bits.
            output_[c] = hold[c].held() ? onSrgb8Steps(heldColour(candidate[c], output_[c], hold[c])) : candidate[c];
            const uint8_t counted = step<true>(tracks_[kLuminance][c], tracks_[kRed][c], output_[c], kAllKinds);
            for (int kind = 0; kind < kKinds; ++kind)
                if (counted >> kind & 1u) record(static_cast<Kind>(kind), c);
        }
    });
    LimiterFrame result;
    double heldPixels = 0;
    for (const ShareSums& share : sums) {
        result.heldCells += share.heldCells;
        heldPixels += share.heldPixels;
    }
    result.heldShare = heldPixels / (static_cast<double>(grid_.width) * grid_.height);
    return result;
}

}  // namespace vesk::flash
