// The arrangement after natural pattern ends: the show's narrowing random choice, order 1 for a while,
// the finale and its end; and plain mode's order table with its end and loop-back reports.
#include <gtest/gtest.h>

#include <vector>

#include "music_test_support.h"
#include "platform/crand.h"

namespace vesk {
namespace {

// Globals, because the hook is a plain function with nowhere else to keep what it saw; HookGuard
// resets them.
int endCalls = 0;
int32_t orderAtEnd = -1;
void recordEnd(Module& module) {
    ++endCalls;
    orderAtEnd = module.order;
}

// Keeps the hook installed for one scope and removes it on the way out, also when a failed ASSERT
// returns early, so that it does not stay set for a later test.
struct HookGuard {
    HookGuard() {
        endCalls = 0;
        orderAtEnd = -1;
        setArrangementEndHook(recordEnd);
    }
    ~HookGuard() { setArrangementEndHook(nullptr); }
};

// Every order plays pattern 0, and at speed 1 a row lasts one tick, so with the default single row
// each tick plays a whole pattern.
xmw::XmSong songOfOrders(int orderCount, int rows = 1) {
    xmw::XmSong song = test::basicSong(1, rows);
    song.speed = 1;
    song.orders.assign(static_cast<size_t>(orderCount), 0);
    return song;
}

TEST(Arrangement, ShowChoosesFromARangeThatNarrowsThenOrderOneThenTheFinale) {
    HookGuard hook;
    auto module = test::playable(songOfOrders(78), ArrangementMode::Show);
    struct Case {
        int32_t patternEnd;  // n, the count after this end
        int32_t fixedOrder;  // −1: drawn from 2 .. e − 1
        int32_t rangeEnd;    // e
    };
    const Case cases[] = {
        {1, -1, 77}, {100, -1, 58}, {199, -1, 39}, {200, 1, 0}, {202, 1, 0}, {204, 1, 0},
        {205, -1, 38}, {324, -1, 14}, {325, 0, 0},
    };
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 99u, 31337u}) {
            // arrangePatternEnd adds one to the count before it chooses, so the count is set to n
            // − 1.
            module->patternEndCount = c.patternEnd - 1;
            csrand(seed);
            // The first number is read ahead and the same seed set again, so that the function
            // draws this very number. At end 324, e is 14, and draw % 12 + 2 falls in 2 to 13.
            const int draw = crand();
            csrand(seed);
            arrangePatternEnd(*module);
            EXPECT_EQ(module->patternEndCount, c.patternEnd);
            if (c.fixedOrder >= 0) {
                EXPECT_EQ(module->nextOrder, c.fixedOrder) << "end " << c.patternEnd;
            } else {
                EXPECT_EQ(module->nextOrder, draw % (c.rangeEnd - 2) + 2) << "end " << c.patternEnd << " seed " << seed;
                EXPECT_GE(module->nextOrder, 2);
                EXPECT_LT(module->nextOrder, c.rangeEnd);
            }
            EXPECT_FALSE(module->endReached) << "end " << c.patternEnd;
        }
    }
    // The draw happens even where the choice is fixed.
    module->patternEndCount = 201;
    csrand(5);
    arrangePatternEnd(*module);
    // This must be the second number after seed 5. It would differ if the fixed choice had drawn
    // nothing, or had drawn twice.
    const int next = crand();
    csrand(5);
    crand();
    EXPECT_EQ(next, crand());
    EXPECT_EQ(endCalls, 0);

    module->patternEndCount = 325;
    arrangePatternEnd(*module);
    EXPECT_EQ(endCalls, 1) << "the 326th end ends the show";
    EXPECT_TRUE(module->endReached);
}

TEST(Arrangement, ShortSongsStillDrawFromTenEntries) {
    auto module = test::playable(songOfOrders(4), ArrangementMode::Show);
    for (uint32_t seed = 0; seed < 200; ++seed) {
        module->patternEndCount = 0;
        csrand(seed);
        const int draw = crand();
        csrand(seed);
        arrangePatternEnd(*module);
        // The range end stays at 10 although the song has four orders: 10 − 2 = 8 values, counted
        // from 2, give 2 to 9.
        EXPECT_EQ(module->nextOrder, draw % 8 + 2);
    }
}

TEST(Arrangement, TheShowPlaysTheFinaleAndEndsAtThe326thPatternEnd) {
    HookGuard hook;
    xmw::XmSong song = songOfOrders(12);
    song.orders = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int p = 1; p < 12; ++p) song.addPattern(1);
    auto module = test::playable(song, ArrangementMode::Show);
    std::vector<int> orders;
    while (!module->endReached) {
        const int before = module->patternEndCount;
        processTick(*module);
        if (module->tick == 0 && module->row == 0) orders.push_back(module->order);
        // A one-row pattern can end at most once a tick. The limit of 400 below stops the loop if
        // the end never comes.
        ASSERT_LE(module->patternEndCount, before + 1);
        ASSERT_LT(orders.size(), 400u);
    }
    ASSERT_EQ(orders.size(), 326u) << "order 0, then one order per pattern end up to the 325th";
    EXPECT_EQ(orders[0], 0);
    // Entry 0 is the start, so an index is also the number of the pattern end that chose the
    // order. No seed is set in this test, so beyond the start only fixed choices are checked by
    // value.
    for (size_t i = 200; i < 205; ++i) EXPECT_EQ(orders[i], 1) << "after end " << i;
    EXPECT_EQ(orders[325], 0) << "the finale";
    EXPECT_EQ(endCalls, 1);
    EXPECT_EQ(module->patternEndCount, 326);
    // The hook runs while module.order is still the finale's.
    EXPECT_EQ(orderAtEnd, 0);
}

TEST(Arrangement, PlainModeFollowsTheOrderTableAndReportsTheEnd) {
    HookGuard hook;
    xmw::XmSong song = songOfOrders(3, 2);
    song.addPattern(2);
    song.orders = {0, 1, 0};
    auto module = test::playable(song);
    std::vector<std::pair<int, int>> positions;
    // Three orders of two rows take six ticks, and the seventh, back at order 0, row 0, sets
    // endReached. The limit of 20 ends the loop if it is never set.
    while (!module->endReached && positions.size() < 20) {
        processTick(*module);
        positions.push_back({module->order, module->row});
    }
    EXPECT_EQ(positions,
              (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {0, 0}}))
        << "reported on the tick that starts the song again";
    EXPECT_EQ(endCalls, 1);
}

TEST(Arrangement, PlainModeReportsAJumpBackAsTheEnd) {
    struct Case {
        const char* name;
        xmw::Cell cell;  // on order 1, row 0
        bool ends;
    };
    for (const Case& c : {Case{"B00 back to the start", {0, 0, 0, 11, 0}, true},
                          Case{"B01 onto itself", {0, 0, 0, 11, 1}, true},
                          Case{"B02 forward", {0, 0, 0, 11, 2}, false},
                          Case{"D00 to the next order", {0, 0, 0, 13, 0}, false}}) {
        // Made anew for each case, so that endCalls starts from zero.
        HookGuard hook;
        xmw::XmSong song = songOfOrders(4, 4);
        song.cell(0, 0, 0) = {};
        song.addPattern(4);
        song.orders = {0, 1, 0, 0};
        // Only order 1 plays pattern 1, so the command is met at no other order.
        song.cell(1, 0, 0) = c.cell;
        auto module = test::playable(song);
        // Four ticks play order 0, the fifth plays the row with the command and the sixth lands on
        // its target. That is too few to run off the end of the table, so a reported end can only
        // come from the jump: it counts when the target is the current order or an earlier one.
        for (int t = 0; t < 6; ++t) processTick(*module);
        EXPECT_EQ(module->endReached, c.ends) << c.name;
        EXPECT_EQ(endCalls, c.ends ? 1 : 0) << c.name;
    }
}

}  // namespace
}  // namespace vesk
