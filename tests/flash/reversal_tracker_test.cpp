// The peak-and-trough tracker of one cell on sequences of numbers: when a transition counts, when two
// make a flash, and what keeps them apart.
#include "flash/reversal_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk::flash {
namespace {

constexpr uint8_t T = kTransitionCounted;
// In the tables below, a frame that completes a flash carries both bits, because the transition
// that ends the flash is itself counted.
constexpr uint8_t TF = kTransitionCounted | kFlashCompleted;

struct Sample {
    float value;
    uint8_t tag;  // saturated red, for the red tracker
};

struct Case {
    const char* name;
    bool red;  // the red tracker, else the luminance one
    std::vector<Sample> samples;
    std::vector<uint8_t> events;  // one a frame
};

template <class Tracker>
std::vector<uint8_t> eventsOf(const std::vector<Sample>& samples) {
    // A new tracker for each call, so that no case inherits a peak or trough from the one before.
    Tracker tracker;
    tracker.reset(1);
    std::vector<uint8_t> events;
    for (const Sample& s : samples) events.push_back(tracker.update(0, s.value, s.tag));
    return events;
}

std::string show(const std::vector<uint8_t>& events) {
    std::string s;
    // Whole values are compared, not single bits, since TF contains T; a value that is neither
    // shows as a question mark.
    for (const uint8_t e : events) s += e == 0 ? "." : e == T ? "T" : e == TF ? "F" : "?";
    return s;
}

TEST(ReversalTrackerTest, TransitionsRunFromPeakToTroughAndPairIntoFlashes) {
    // Changes run from the last extreme, not from the frame that last counted. In the steps of
    // 0.04 the rise counts at 0.32 but goes on to 0.36, so the fall counts at 0.24, 0.12 below the
    // peak; 0.28 is only 0.08 below it. In the 0.85 case the last fall would show as F if it still
    // paired with the first rise.
    const Case cases[] = {
        {"a rise and a fall of 0.2 make one flash, on the fall", false, {{0.2f, 0}, {0.4f, 0}, {0.2f, 0}}, {0, T, TF}},
        {"steps of 0.04 a frame count once 0.1 is reached from the trough",
         false,
         {{0.2f, 0}, {0.24f, 0}, {0.28f, 0}, {0.32f, 0}, {0.36f, 0}, {0.32f, 0}, {0.28f, 0}, {0.24f, 0}},
         {0, 0, 0, T, 0, 0, 0, TF}},
        {"a dip of 0.05 inside a rise neither ends nor starts a transition",
         false,
         {{0.2f, 0}, {0.35f, 0}, {0.3f, 0}, {0.45f, 0}, {0.2f, 0}},
         {0, T, 0, 0, TF}},
        {"four transitions make two flashes", false, {{0, 0}, {1, 0}, {0, 0}, {1, 0}, {0, 0}}, {0, T, TF, T, TF}},
        {"three transitions make one", false, {{0, 0}, {1, 0}, {0, 0}, {1, 0}}, {0, T, TF, T}},
        {"a transition whose darker end is 0.85 counts not and parts the ones around it",
         false,
         {{0.5f, 0}, {1.0f, 0}, {0.85f, 0}, {1.0f, 0}, {0.5f, 0}},
         {0, T, 0, 0, T}},
        {"a fall counts once its trough goes below 0.8", false, {{1.0f, 0}, {0.85f, 0}, {0.79f, 0}, {1.0f, 0}}, {0, 0, T, TF}},
        {"red: over 20 with a saturated red at one end", true, {{320, 1}, {0, 0}, {320, 1}}, {0, T, TF}},
        {"red: no saturated red at either end", true, {{236, 0}, {0, 0}, {236, 0}}, {0, 0, 0}},
        {"red: a change of exactly 20 is not more than 20", true, {{300, 1}, {320, 1}, {300, 1}}, {0, 0, 0}},
        {"red: a change of 21", true, {{299, 1}, {320, 1}, {299, 1}}, {0, T, TF}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> events = c.red ? eventsOf<RedTracker>(c.samples) : eventsOf<LuminanceTracker>(c.samples);
        // Compared as strings, so that a failure prints both sequences frame by frame and a
        // missing frame shows as a shorter string.
        EXPECT_EQ(show(events), show(c.events)) << c.name;
    }
}

TEST(ReversalTrackerTest, CellsAreTrackedApart) {
    LuminanceTracker tracker;
    tracker.reset(2);
    const float first[] = {0, 1, 0}, second[] = {0.5f, 0.5f, 0.5f};
    uint8_t events[2] = {};
    for (int f = 0; f < 3; ++f) {
        // Both entries are overwritten on every frame, so the checks after the loop see the third:
        // cell 0's fall from 1 to 0, while cell 1 has stayed level.
        events[0] = tracker.update(0, first[f], 0);
        events[1] = tracker.update(1, second[f], 0);
    }
    EXPECT_EQ(events[0], TF);
    EXPECT_EQ(events[1], kNoEvent);
    EXPECT_EQ(tracker.track(0).direction, -1);
    EXPECT_EQ(tracker.track(1).direction, 0);
}

}  // namespace
}  // namespace vesk::flash
