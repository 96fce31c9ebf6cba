// What comes after a natural pattern end: in the show a random order entry from a range that narrows
// as the run goes on, order 1 for a while, order 0 as the finale, then the end; in plain mode the next
// entry of the order table.
#include <atomic>
#include <limits>

#include "music/player.h"
#include "platform/crand.h"

namespace vesk {

namespace {

std::atomic<ArrangementEndHook> endHook{nullptr};

constexpr int32_t NARROWING_SPAN = 400;
constexpr int32_t MIN_RANGE_END = 10;
constexpr int32_t FIRST_ORDER_DRAWN = 2;
constexpr int32_t ORDER_ONE_FROM = 200, ORDER_ONE_UNTIL = 205;

void arrangeShow(Module& module) {
    const int32_t n = ++module.patternEndCount;
    int32_t rangeEnd = module.songLength * (NARROWING_SPAN - n) / NARROWING_SPAN;
    if (rangeEnd < MIN_RANGE_END) rangeEnd = MIN_RANGE_END;
    // Drawn at every end, also where an override below replaces it (the draw order is part of the run).
    module.nextOrder = crand() % (rangeEnd - FIRST_ORDER_DRAWN) + FIRST_ORDER_DRAWN;
    if (n >= ORDER_ONE_FROM && n < ORDER_ONE_UNTIL) module.nextOrder = 1;
    if (n == FINALE_PATTERN_END) module.nextOrder = 0;
    if (n > LAST_PATTERN_END) reportArrangementEnd(module);
}

void arrangePlain(Module& module) {
    // Counted for the record only; a song of one-row patterns looping for days stops counting.
    if (module.patternEndCount < std::numeric_limits<int32_t>::max()) ++module.patternEndCount;
    module.nextOrder = module.order + 1;
    if (module.nextOrder >= module.songLength) {
        module.nextOrder = 0;
        module.endPending = true;  // reported when order 0 comes round again
    }
}

}  // namespace

void setArrangementEndHook(ArrangementEndHook hook) { endHook.store(hook); }

ArrangementEndHook arrangementEndHook() { return endHook.load(); }

void reportArrangementEnd(Module& module) {
    module.endReached = true;
    if (ArrangementEndHook hook = endHook.load()) hook(module);
}

void arrangePatternEnd(Module& module) {
    if (module.arrangement == ArrangementMode::Show) {
        arrangeShow(module);
    } else {
        arrangePlain(module);
    }
}

}  // namespace vesk
