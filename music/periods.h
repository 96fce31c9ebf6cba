// Note periods and playback frequencies in the linear and the Amiga frequency tables.
#pragma once

#include <cstdint>

namespace vesk {

// Period of 0-based note `realNote` (C-0 = 0) with `finetune`, linear table: 7680 − n × 64 − f / 2.
int32_t linearPeriod(int32_t realNote, int32_t finetune);
// Period in the Amiga table, interpolated towards the neighbouring note by the finetune.
int32_t amigaPeriod(int32_t realNote, int32_t finetune);
// The untuned Amiga period of note k: 13.375 × 2^((132 − k) / 12), truncated.
int32_t amigaBasePeriod(int32_t k);

// Hz for a period plus its one-tick offset; a positive offset raises the pitch in the linear table
// and lowers it in the Amiga table. Saturates at INT32_MAX for absurd periods.
int32_t linearFrequency(int32_t period, int32_t periodDelta);
int32_t amigaFrequency(int32_t period, int32_t periodDelta);

}  // namespace vesk
