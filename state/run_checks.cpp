/*
 * Turns a failed check into one printed line and the end of the process. The scanning and
 * comparing functions return silently while values are good; on the first bad one they build the
 * text and hand it to endRun, directly or through failCheck, which adds the frame. None of them
 * tests appState.checksOn: the header's inline wrappers do that, so a direct call always checks.
 */
#include "state/run_checks.h"

#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vesk {

namespace {

[[noreturn]] void endRun(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    platform::exitProcess(kCheckFailedStatus);
}

}  // namespace

void failCheck(const std::string& what) {
    // framesBegun is a count, so the current frame is one less: 1 begun means frame 0. At 0 the
    // suffix would read "frame -1", hence the early exit.
    if (appState.framesBegun == 0) endRun(what);
    endRun(what + ", frame " + std::to_string(appState.framesBegun - 1));
}

// Saving the old pair lets places nest, provided they are destroyed in reverse order of
// construction.
CheckPlace::CheckPlace(const char* kind, const char* name)
    : savedKind_(appState.checkPlaceKind), savedName_(appState.checkPlaceName) {
    appState.checkPlaceKind = kind;
    appState.checkPlaceName = name;
}

CheckPlace::~CheckPlace() {
    appState.checkPlaceKind = savedKind_;
    appState.checkPlaceName = savedName_;
}

void failOnNonFinite(const char* what, const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // False for NaN and for both infinities.
        if (std::isfinite(values[i])) continue;
        failCheck(std::string("non-finite ") + what + " in " + appState.checkPlaceKind + " " + appState.checkPlaceName);
    }
}

namespace {

std::string positionText(int64_t segment, int32_t order, int32_t row) {
    return "segment " + std::to_string(segment) + " (order " + std::to_string(order) + ", row " + std::to_string(row) +
           ")";
}

}  // namespace

void failOnHeardPositionFault(int64_t segment, int32_t order, int32_t row) {
    const int64_t last = appState.heardSegment;
    // A negative segment means no earlier reading, so the first one is only stored.
    if (last >= 0) {
        const std::string before = positionText(last, appState.heardOrder, appState.heardRow);
        // The position is read before its frame begins: the line names the frame it was read for.
        const std::string frame = ", frame " + std::to_string(appState.framesBegun);
        if (segment < last) endRun("heard position went back from " + before + " to " + positionText(segment, order, row) + frame);
        // After segment 7 at order 2, row 5, an identical reading passes, row 6 fails, and segment
        // 8 may carry any position.
        if (segment == last && (order != appState.heardOrder || row != appState.heardRow))
            endRun("heard position changed within a segment: " + before + " became " + positionText(segment, order, row) +
                   frame);
    }
    appState.heardSegment = segment;
    appState.heardOrder = order;
    appState.heardRow = row;
}

void failOnNonFiniteMix(const float* samples, size_t count, int32_t order, int32_t row) {
    for (size_t i = 0; i < count; ++i) {
        if (std::isfinite(samples[i])) continue;
        // The mixing thread has no frame of its own: the line names the song position instead.
        endRun("non-finite mixer output at order " + std::to_string(order) + ", row " + std::to_string(row));
    }
}

// The null test must come first, as strcmp needs a real string; "", "10" and "true" all give
// false.
bool checkingRequested(const char* value) { return value && std::strcmp(value, "1") == 0; }

bool checkingRequestedByEnvironment() { return checkingRequested(std::getenv("VESK_CHECK")); }

}  // namespace vesk
