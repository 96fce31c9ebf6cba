// libFuzzer target for the module path: arbitrary bytes through the in-memory module source into the
// loader; a module that loads is played in plain mode, then from positions taken from the input,
// then in show mode, always through mixSegment as the presentation plays it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "music/music.h"

namespace {

using namespace vesk;

// The show's first-row seed comes from the calendar; here it is fixed so every run of an input is
// the same run.
int64_t fixedSeconds() { return 20260101; }

// The arrangement's end would end the presentation's process; here it only marks the Module.
void noExit(Module&) {}

// Counts ticks so a phase can stop after a given number of them. A tick is also kept short: the
// mixer's work per frame is the same whatever the tempo, so mixing the tick's full length would
// spend most of a run repeating it (and slow tempos millions of frames of one row). Eight frames
// still take every voice through its ramps, loops and sample ends within the run.
int ticksPlayed = 0;
constexpr int32_t MAX_FRAMES_PER_TICK = 8;
void countingTick(Module& module) {
    processTick(module);
    ++ticksPlayed;
    module.samplesPerTick = std::min(module.samplesPerTick, MAX_FRAMES_PER_TICK);
}

void playTicks(Module& module, MixRing& ring, int ticks) {
    ticksPlayed = 0;
    while (ticksPlayed < ticks && !module.endReached) mixSegment(module, ring);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    setArrangementEndHook(noExit);
    setResourceBytes(data, static_cast<int32_t>(size));
    installResourceFileSource();
    std::string reason;
    Module* module = createModule("XM", &reason);
    setResourceBytes(nullptr, 0);
    if (!module) return 0;
    module->calendarSeconds = fixedSeconds;
    module->tickHandler = countingTick;

    std::vector<int16_t> pcm(size_t{SEGMENT_FRAMES} * 2);
    SegmentPosition position{};
    MixRing ring{pcm.data(), &position, 1, 0};

    module->arrangement = ArrangementMode::Plain;
    resetPlayback(*module);
    playTicks(*module, ring, 256);

    // Positions the song may not have: orders past its length, rows past a pattern's end.
    for (size_t k = 0; k < 4 && size >= 2 * (k + 1); ++k) {
        module->endReached = false;
        module->nextOrder = data[size - 1 - 2 * k];
        module->nextRow = data[size - 2 - 2 * k];
        module->tick = 0;
        playTicks(*module, ring, 16);
    }

    module->arrangement = ArrangementMode::Show;
    resetPlayback(*module);
    playTicks(*module, ring, 2000);

    destroyModule(module);
    return 0;
}
