// Peaks and troughs of one signal (relative luminance, or the red measure) in every cell, and the
// flashes they make. A transition runs from one turning point of the signal to the next, peak to
// trough or trough to peak, not frame to frame: a turn is recognised once the signal has come back
// from its extreme by a transition's least change, so a wiggle smaller than that neither ends a
// transition nor starts one, and a change spread over several frames is measured whole.
//
// A transition counts once, on the first frame it meets its rule (large enough, and a darker state
// below 0.8 or a saturated red at one end). Two consecutive counting transitions, opposing by
// construction, make one flash, on the frame the second one counts; the next flash then needs two
// new ones, so a steady flicker of N cycles a second makes N flashes a second.
//
// GL-free and per cell, so that anything that must know where the picture reverses (the analyser,
// a pass that limits reversals) can keep one.
#pragma once

#include "flash/flash_thresholds.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesk::flash {

// What one frame did in one cell, as bits.
enum TrackerEvent : uint8_t { kNoEvent = 0, kTransitionCounted = 1, kFlashCompleted = 2 };

struct CellTrack {
    enum Flag : uint8_t {
        kStarted = 1,  // the cell has seen a frame
        kCounted = 2,  // this transition has counted
        kPaired = 4,   // ...and completed a flash
        kHeld = 8,     // the transition before this one counted and waits for this one to pair with
    };
    float anchor = 0;     // the signal where this transition started; before the first, the lowest so far
    float extreme = 0;    // the furthest it has gone since; before the first transition, the highest so far
    int8_t direction = 0; // +1 rising, -1 falling, 0 before the first transition
    uint8_t anchorTag = 0, extremeTag = 0;  // the rule's mark of those two states (saturated red)
    uint8_t flags = 0;
};

// Relative luminance: a transition changes it by at least kLuminanceChange and its darker end is
// below kDarkerStateBelow.
struct LuminanceRule {
    static bool moved(float change) { return change >= kLuminanceChange; }
    static bool counts(float from, uint8_t, float to, uint8_t) { return std::min(from, to) < kDarkerStateBelow; }
};

// The red measure: a transition changes it by more than kRedChangeAbove, and a saturated red is at
// either end (the tag is the state's isSaturatedRed).
struct RedRule {
    static bool moved(float change) { return change > kRedChangeAbove; }
    static bool counts(float, uint8_t fromSaturated, float, uint8_t toSaturated) { return fromSaturated || toSaturated; }
};

template <class Rule>
class ReversalTracker {
public:
    void reset(size_t cells) { tracks_.assign(cells, CellTrack{}); }
    size_t cells() const { return tracks_.size(); }
    const CellTrack& track(size_t cell) const { return tracks_[cell]; }

    // The cell's signal this frame; returns TrackerEvent bits.
    uint8_t update(size_t cell, float value, uint8_t tag) { return step(tracks_[cell], value, tag); }

    // One cell's track taken on by one frame: what update does, on a track kept elsewhere (so a
    // copy can try out a value before it is shown).
    static uint8_t step(CellTrack& t, float value, uint8_t tag) {
        if (!(t.flags & CellTrack::kStarted)) {
            t = CellTrack{value, value, 0, tag, tag, CellTrack::kStarted};
            return kNoEvent;
        }
        if (t.direction == 0) return firstMove(t, value, tag);
        const float beyond = (value - t.extreme) * t.direction;  // > 0: further the same way
        if (beyond > 0) {
            t.extreme = value;
            t.extremeTag = tag;
            return countIfDue(t);
        }
        if (!Rule::moved(-beyond)) return kNoEvent;
        // A turn: the extreme was a peak or a trough, and the next transition starts from it.
        const bool held = (t.flags & CellTrack::kCounted) && !(t.flags & CellTrack::kPaired);
        t.anchor = t.extreme;
        t.anchorTag = t.extremeTag;
        t.extreme = value;
        t.extremeTag = tag;
        t.direction = static_cast<int8_t>(-t.direction);
        t.flags = CellTrack::kStarted | (held ? CellTrack::kHeld : 0);
        return countIfDue(t);
    }

private:
    // Before the first transition the cell keeps its lowest and highest values; the first transition
    // starts from whichever was first left behind by a least change.
    static uint8_t firstMove(CellTrack& t, float value, uint8_t tag) {
        if (value < t.anchor) {
            t.anchor = value;
            t.anchorTag = tag;
        } else if (value > t.extreme) {
            t.extreme = value;
            t.extremeTag = tag;
        } else {
            return kNoEvent;
        }
        if (!Rule::moved(t.extreme - t.anchor)) return kNoEvent;
        if (value == t.extreme) {
            t.direction = 1;
        } else {
            std::swap(t.anchor, t.extreme);
            std::swap(t.anchorTag, t.extremeTag);
            t.direction = -1;
        }
        return countIfDue(t);
    }

    static uint8_t countIfDue(CellTrack& t) {
        if ((t.flags & CellTrack::kCounted) || !Rule::counts(t.anchor, t.anchorTag, t.extreme, t.extremeTag))
            return kNoEvent;
        t.flags |= CellTrack::kCounted;
        if (!(t.flags & CellTrack::kHeld)) return kTransitionCounted;
        t.flags = static_cast<uint8_t>((t.flags & ~CellTrack::kHeld) | CellTrack::kPaired);
        return kTransitionCounted | kFlashCompleted;
    }

    std::vector<CellTrack> tracks_;
};

using LuminanceTracker = ReversalTracker<LuminanceRule>;
using RedTracker = ReversalTracker<RedRule>;

}  // namespace vesk::flash
