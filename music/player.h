// The player: one tick at a time it reads rows, starts notes, runs envelopes and effects and hands
// pitch, volume and pan to the mixer voices; at pattern ends it arranges the next order entry.
#pragma once

#include <cstdint>

#include "music/module.h"

namespace vesk {

// The Module's tick handler.
void processTick(Module& module);

// Tempo: frames per tick = 1000 / (bpm × 0.4) × OUTPUT_RATE × 0.001, truncated (882 at 125 BPM).
void setBpm(Module& module, int32_t bpm);

// Playback start: every voice idle, the play state at order 0, row 0, tick 0 with the default speed,
// tempo and global volume, and channel c on voice c. Pattern-end count and vibrato seeds are kept.
void resetPlayback(Module& module);

void startRow(Module& module);
void continueRow(Module& module);

// The seed of the mixing thread's generator, set once when the thread starts: the first row's seed
// plus one, so every run arranges its music differently after the first filling of the ring, and the
// thread's draws do not repeat the calling thread's. 1 (a fresh generator's state) before any first
// row has seeded.
uint32_t mixingThreadSeed(const Module& module);

// The cells of the row being played (a blank stand-in for rows and orders the song does not have).
NoteCell* currentRowCells(Module& module);
// Row count of the pattern the order table names at `order`.
int32_t patternRowsAt(const Module& module, int32_t order);

const Instrument& channelInstrument(const Module& module, const Channel& channel);
Sample& channelSample(const Module& module, const Channel& channel);

int32_t notePeriod(const Module& module, int32_t realNote, int32_t finetune);
void resetInstrumentState(Channel& channel, const Sample& sample);
void updateVoice(Channel& channel, const Sample& sample, Module& module);

// [arrangement]
// Called with the Module when the arrangement is over: in the show at the natural end after the
// finale (the presentation ends the process there); in plain mode on the tick that would start the
// song again or follow a jump back, so everything before it has been played. Null: none.
using ArrangementEndHook = void (*)(Module& module);
void setArrangementEndHook(ArrangementEndHook hook);
ArrangementEndHook arrangementEndHook();

// At a natural pattern end: chooses `nextOrder`.
void arrangePatternEnd(Module& module);
// Marks the Module's `endReached` and calls the hook.
void reportArrangementEnd(Module& module);

constexpr int32_t FINALE_PATTERN_END = 325;  // plays order 0
constexpr int32_t LAST_PATTERN_END = 325;    // the arrangement ends at the next natural end

}  // namespace vesk
