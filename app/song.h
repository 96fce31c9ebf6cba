// The shell's side of the music: the position being heard, and a trace of it for the tests.
#pragma once

#include <cstdint>

namespace vesk {

// The order index and row of the segment the sound device is playing; 0, 0 without music.
void readSongPosition(int* order, int* row);

// Debug aid for the end-to-end tests, not a feature: with VESK_TRACE_POSITION=1 in the environment,
// the wall-clock millisecond at which loading finished, and every change of the position read, go
// to stderr as "vesk-trace:" lines, and so does the moment the sound was stopped on the way out.
// Without it, nothing is written.
void traceLoadingDone();
void traceSoundStopped();
// With the same variable: the calendar seconds of the start-up draws and of the first row's reseed,
// which name the run's seeds ("vesk-trace: seeds STARTUP FIRSTROW"), once playback has started.
void traceSeeds(int64_t startupSeconds, uint32_t firstRowSeed);

}  // namespace vesk
