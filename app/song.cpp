// The shell's side of the music: the order and row of the segment the device is playing.
#include "app/song.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "state/app_state.h"
#include "music/audio_output.h"
#include "state/run_checks.h"

namespace vesk {

namespace {

bool tracing() {
    static const bool on = [] {
        const char* value = std::getenv("VESK_TRACE_POSITION");
        return value && std::strcmp(value, "1") == 0;
    }();
    return on;
}

long long wallClockMs() {
    using namespace std::chrono;
    return static_cast<long long>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void tracePosition(int order, int row) {
    static int lastOrder = -1, lastRow = -1;
    if (order == lastOrder && row == lastRow) return;
    lastOrder = order;
    lastRow = row;
    std::fprintf(stderr, "vesk-trace: position %lld %d %d\n", wallClockMs(), order, row);
}

void readCheckedSongPosition(int* order, int* row) {
    // Position and segment count in one reading: getOrder and getRow, read one after the other,
    // may straddle the mixing thread's step from one segment to the next.
    const HeardPosition heard = getHeardPosition(appState.module);
    checkHeardPosition(heard.segment, heard.order, heard.row);
    *order = heard.order;
    *row = heard.row;
}

}  // namespace

void readSongPosition(int* order, int* row) {
    *order = getOrder(appState.module);
    *row = getRow(appState.module);
    if (checksOn()) readCheckedSongPosition(order, row);
    if (tracing()) tracePosition(*order, *row);
}

void traceSeeds(int64_t startupSeconds, uint32_t firstRowSeed) {
    if (tracing()) std::fprintf(stderr, "vesk-trace: seeds %lld %u\n", static_cast<long long>(startupSeconds), firstRowSeed);
}

void traceLoadingDone() {
    if (tracing()) std::fprintf(stderr, "vesk-trace: loading-done %lld\n", wallClockMs());
}

void traceSoundStopped() {
    if (tracing()) std::fprintf(stderr, "vesk-trace: sound-stopped %lld\n", wallClockMs());
}

}  // namespace vesk
