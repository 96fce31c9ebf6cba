#include "state/run_checks.h"

#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vesk {

void failCheck(const std::string& what) {
    std::string line = what;
    if (appState.framesBegun > 0) line += ", frame " + std::to_string(appState.framesBegun - 1);
    std::fprintf(stderr, "%s\n", line.c_str());
    platform::exitProcess(kCheckFailedStatus);
    std::abort();  // exitProcess does not return; this keeps [[noreturn]] honest if it ever did
}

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
    if (last >= 0) {
        const std::string before = positionText(last, appState.heardOrder, appState.heardRow);
        if (segment < last) failCheck("heard position went back from " + before + " to " + positionText(segment, order, row));
        if (segment == last && (order != appState.heardOrder || row != appState.heardRow))
            failCheck("heard position changed within a segment: " + before + " became " + positionText(segment, order, row));
    }
    appState.heardSegment = segment;
    appState.heardOrder = order;
    appState.heardRow = row;
}

void failOnNonFiniteMix(const float* samples, size_t count, int32_t order, int32_t row) {
    for (size_t i = 0; i < count; ++i) {
        if (std::isfinite(samples[i])) continue;
        // The mixing thread has no frame of its own: the line names the song position instead.
        std::fprintf(stderr, "non-finite mixer output at order %d, row %d\n", order, row);
        platform::exitProcess(kCheckFailedStatus);
        std::abort();
    }
}

bool checkingRequestedByEnvironment() {
    const char* value = std::getenv("VESK_CHECK");
    return value && std::strcmp(value, "1") == 0;
}

}  // namespace vesk
