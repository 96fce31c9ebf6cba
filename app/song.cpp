// The shell's side of the music: the order and row of the segment the device is playing.
#include "app/song.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "state/app_state.h"
#include "music/audio_output.h"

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

}  // namespace

void readSongPosition(int* order, int* row) {
    *order = getOrder(appState.module);
    *row = getRow(appState.module);
    if (tracing()) tracePosition(*order, *row);
}

void traceLoadingDone() {
    if (tracing()) std::fprintf(stderr, "vesk-trace: loading-done %lld\n", wallClockMs());
}

void traceSoundStopped() {
    if (tracing()) std::fprintf(stderr, "vesk-trace: sound-stopped %lld\n", wallClockMs());
}

}  // namespace vesk
