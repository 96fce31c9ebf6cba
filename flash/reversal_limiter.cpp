#include "flash/reversal_limiter.h"

#include "flash/flash_analyser.h"

#include <cmath>

namespace vesk::flash {
namespace {

constexpr float kLongAgo = -1e30f;
// Frame times may be whole milliseconds: a transition a whole window ago, give or take this much,
// is taken as still within it (the cautious side).
constexpr double kWindowSlackMs = 0.5;

static_assert(kLuminanceBit == 1u << 0 && kRedBit == 1u << 1, "a kind's bit is 1 << its index");

}  // namespace

LinearRgb heldColour(const LinearRgb& drawn, const LinearRgb& previous, const CellHold& hold) {
    LinearRgb c = blendLight(drawn, LinearRgb{1, 1, 1}, hold.towardWhite / 255.0f);
    c = blendLight(c, LinearRgb{0, 0, 0}, hold.towardBlack / 255.0f);
    return blendLight(c, previous, hold.towardPrevious / 255.0f);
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
        counted_[kind].oldest.assign(cells, CountedTimes::Oldest{kLongAgo, kLongAgo});
    }
}

bool ReversalLimiter::withinWindow(double timeMs) const { return nowMs_ - timeMs < windowMs_ - kWindowSlackMs; }

// Another counted transition would overrun the budget when the oldest of the last slots_ - 1 is
// within the window, the budget is overrun when the oldest of the last slots_ is.
bool ReversalLimiter::budgetFull(Kind kind, size_t cell) const {
    return withinWindow(counted_[kind].oldest[cell].nextOldestMs);
}

bool ReversalLimiter::overBudget(Kind kind, size_t cell) const {
    return withinWindow(counted_[kind].oldest[cell].oldestMs);
}

// The slot `next` holds the oldest of the last `slots_` counted transitions, the one after it the
// next oldest.
void ReversalLimiter::record(Kind kind, size_t cell) {
    CountedTimes& c = counted_[kind];
    float* ring = &c.timesMs[cell * static_cast<size_t>(slots_)];
    const auto after = [this](int slot) { return slot + 1 == slots_ ? 0 : slot + 1; };  // no division
    ring[c.next[cell]] = static_cast<float>(nowMs_);
    const int next = after(c.next[cell]);
    c.next[cell] = static_cast<uint8_t>(next);
    c.oldest[cell] = {ring[next], ring[after(next)]};
}

uint8_t ReversalLimiter::countsAt(size_t cell, const LinearRgb& shown, uint8_t limited) const {
    CellTrack luminance = tracks_[kLuminance][cell], red = tracks_[kRed][cell];
    return stepCellLight<LuminanceRule, RedRule>(luminance, red, shown, limited);
}

// The least of the three blends that keeps the cell from counting. The previous output always
// does (the tracker has seen it), so one is always found.
CellHold ReversalLimiter::leastHold(size_t cell, const LinearRgb& candidate, uint8_t limited) const {
    // Ties go to the earlier one.
    const CellTrack& luminance = tracks_[kLuminance][cell];
    const CellTrack& red = tracks_[kRed][cell];
    const float white = leastSafeShare(luminance, red, candidate, LinearRgb{1, 1, 1}, limited);
    const float black = leastSafeShare(luminance, red, candidate, LinearRgb{0, 0, 0}, limited);
    const float previous = std::min(1.0f, leastSafeShare(luminance, red, candidate, output_[cell], limited));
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
    if (countsCautiously(luminance, red, heldColour(candidate, output_[cell], hold), limited))
        hold = CellHold{0, 0, 255, 0};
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
    // Each chunk sums on its own stack and adds to its thread's slot once: threads writing slots
    // side by side for every cell would share their cache lines.
    workers_.run(cells, rowCells, [&](int share, size_t first, size_t end) {
        double overPixels[kKinds] = {0, 0};
        for (size_t c = first; c < end; ++c) {
            // Only a cell whose budget is full can want more; most have room, and are not tried.
            uint8_t full = 0;
            for (int kind = 0; kind < kKinds; ++kind)
                if (budgetFull(static_cast<Kind>(kind), c)) full |= static_cast<uint8_t>(1u << kind);
            const uint8_t wants = full ? countsAt(c, candidate[c], full) : 0;
            for (int kind = 0; kind < kKinds; ++kind)
                if ((wants >> kind & 1u) || ((full >> kind & 1u) && overBudget(static_cast<Kind>(kind), c)))
                    overPixels[kind] += grid_.cellPixels[c];
            wants_[c] = wants;
            full_[c] = full;
        }
        for (int kind = 0; kind < kKinds; ++kind) sums[static_cast<size_t>(share)].overPixels[kind] += overPixels[kind];
    });
    uint8_t limitedKinds = 0;
    for (int kind = 0; kind < kKinds; ++kind) {
        double overPixels = 0;
        for (const ShareSums& share : sums) overPixels += share.overPixels[kind];
        if (overPixels > allowancePixels_) limitedKinds |= static_cast<uint8_t>(1u << kind);
    }

    workers_.run(cells, rowCells, [&](int share, size_t first, size_t end) {
        ShareSums sum;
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
            const uint8_t counted = stepCellLight<LuminanceRule, RedRule>(tracks_[kLuminance][c], tracks_[kRed][c],
                                                                          output_[c], kBothKindBits);
            for (int kind = 0; kind < kKinds; ++kind)
                if (counted >> kind & 1u) record(static_cast<Kind>(kind), c);
        }
        sums[static_cast<size_t>(share)].heldCells += sum.heldCells;
        sums[static_cast<size_t>(share)].heldPixels += sum.heldPixels;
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
