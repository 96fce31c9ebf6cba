// The gentle pass's decisions, on numbers: each frame, every cell's light as the show drew it in,
// and out how each cell is to be shown, so that no large area reverses its light more than three
// times in any second.
//
// The limiter follows the light of what was shown (its own output), cell by cell, with the flash
// analyser's peak-and-trough tracker (reversal_tracker.h), luminance and red alike, and remembers
// when each cell's last transitions counted. A cell that has used its budget of counted transitions
// within the last second may not make another. Its new colour is then blended, in linear light, as
// little as will do toward one of three: white (the cell stays light, the new picture shows washed
// out), black (it stays dark, the new picture shows dimmed) or the previous output (it keeps what
// it showed); the least blend of the three that counts no transition is chosen (least_blend.h).
// The first two keep the new picture's shapes in view; the third always works. It may still
// brighten further on a rise, darken further on a fall and change colour at the same light.
//
// Small areas are left alone, as the thresholds leave them: while the cells over their budget in
// the last second cover less than a share of the flashing area (a quarter of the 10-degree field),
// none is held. The blend is of linear light, so a cell's mean output is exactly the blend of its
// means; the pass that draws it blends every pixel of the cell by the cell's one blend.
//
// The limiter's trackers are the analyser's own, with its rules, so that they count the same
// transitions on the same frames (a transition the analyser would count a frame later than an
// early-warning tracker would slip past the budget's second). A blend is tested against stricter
// rules instead (least_blend.h), so that what the 8-bit pixels finally show stays clear of counting
// by a margin.
#pragma once

#include "flash/cell_grid.h"
#include "flash/cell_workers.h"
#include "flash/flash_thresholds.h"
#include "flash/least_blend.h"
#include "flash/light.h"
#include "flash/reversal_tracker.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vesk::flash {

struct ReversalLimiterSetup {
    CellGrid grid;            // the cells, with each one's area
    double windowMs = 1000;   // the rolling second
    // Counted transitions a cell may make within any second: two a flash.
    int transitionsPerSecond = 2 * kMostFlashesPerSecond;
    // The area of cells over their budget that is let be, as a share of flashingAreaPixels.
    double smallAreaShare = 0.5;
    // Threads the cells are split across each frame, the caller's among them. The decisions are
    // the same however many.
    int threads = 1;
};

// What one frame decided, for logs and benchmarks.
struct LimiterFrame {
    uint32_t heldCells = 0;  // cells given a hold above zero
    double heldShare = 0;    // their share of the picture, 0..1
};

// How one cell is shown, as shares of 0..255 (at most one of them above zero): the new colour
// blended toward white, toward black, or toward the previous output. All zero: as drawn. Four bytes,
// as the pass uploads them (one RGBA texel a cell).
struct CellHold {
    uint8_t towardWhite = 0, towardBlack = 0, towardPrevious = 0, unused = 0;
    bool held() const { return towardWhite || towardBlack || towardPrevious; }
};
static_assert(sizeof(CellHold) == 4, "one RGBA texel");

// The colour a cell shows: `drawn` blended as `hold` says, `previous` being its last output.
LinearRgb heldColour(const LinearRgb& drawn, const LinearRgb& previous, const CellHold& hold);

class ReversalLimiter {
public:
    explicit ReversalLimiter(const ReversalLimiterSetup& setup);

    // One frame, shown at `timeMs` (rising from frame to frame). `candidate`: each cell's mean
    // linear colour of the frame as drawn (cellCount of them, rows in the grid's order), taken
    // from its 8-bit pixels as the analyser takes them (meanCellColours); `hold` receives how each
    // cell is to be shown. The first frame is shown as it is.
    LimiterFrame limit(const LinearRgb* candidate, CellHold* hold, double timeMs);

    // Each cell's mean linear colour as shown after the last frame: heldColour of the candidate,
    // the previous output and the hold given.
    const std::vector<LinearRgb>& output() const { return output_; }
    const CellGrid& grid() const { return grid_; }
    // The limiter's threads, for the frame's other per-cell work (the pass's blend).
    CellWorkers& workers() { return workers_; }

private:
    enum Kind { kLuminance, kRed, kKinds };  // bit 1 << kind of a mask (least_blend.h)

    // The times of a cell's last transitionsPerSecond + 1 counted transitions of one kind. In
    // float: half the bytes is a good part of the limiter's time. Whole milliseconds are exact in a
    // float for over four hours, and a fraction of one within 0.01 ms for the minutes of a show,
    // well inside kWindowSlackMs.
    struct CountedTimes {
        std::vector<float> timesMs;    // cells x slots, oldest overwritten first
        std::vector<uint8_t> next;     // per cell: the slot written next, which holds the oldest
        // Per cell, the two oldest of its times, copied out of the ring as it turns: every cell asks
        // of them every frame, and eight dense bytes a cell are read faster than the rings.
        struct Oldest {
            float oldestMs = 0, nextOldestMs = 0;
        };
        std::vector<Oldest> oldest;
    };

    bool withinWindow(double timeMs) const;
    bool budgetFull(Kind kind, size_t cell) const;  // another counted transition would overrun
    bool overBudget(Kind kind, size_t cell) const;  // it has already overrun
    void record(Kind kind, size_t cell);
    // Whether showing `shown` in `cell` would count a transition of the kinds in `limited` (bits),
    // by the analyser's rules.
    uint8_t countsAt(size_t cell, const LinearRgb& shown, uint8_t limited) const;
    CellHold leastHold(size_t cell, const LinearRgb& candidate, uint8_t limited) const;

    CellGrid grid_;
    CellWorkers workers_;
    double windowMs_;
    int slots_;
    double allowancePixels_;
    double nowMs_ = 0;
    std::vector<LinearRgb> output_;
    std::vector<CellTrack> tracks_[kKinds];
    CountedTimes counted_[kKinds];
    // What each thread's share of the cells adds up in a frame. The sums are of whole pixel counts,
    // exact in a double, so the totals do not depend on how the cells were split.
    struct ShareSums {
        double overPixels[kKinds] = {0, 0};
        double heldPixels = 0;
        uint32_t heldCells = 0;
    };
    std::vector<ShareSums> shareSums_;
    std::vector<uint8_t> wants_;  // per cell this frame: the kinds whose budget the new frame would overrun
    std::vector<uint8_t> full_;   // ...and the kinds whose budget is full
};

}  // namespace vesk::flash
