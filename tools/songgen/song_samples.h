// The song's eight instruments, synthesized: drums, bass, chord stab, lead, pluck and a glass texture,
// each one 8-bit sample tuned with relative note and finetune so that a written note sounds at its pitch.
#pragma once

#include <vector>

#include "music/xm_writer.h"

namespace vesk::songgen {

// Instrument numbers as the cells write them (1-based), in channel order.
enum Instrument : uint8_t { KICK = 1, SNARE, HAT, BASS, STAB, LEAD, PLUCK, GLASS };

// The eight instruments, index 0 = KICK.
std::vector<xmw::XmInstrument> buildInstruments();

// Relative note and finetune that make a sample recorded at `recordedHz` frames per second, whose
// pitch is `rootHz`, sound at `wantedHz` when the cell plays C-4 (drums: rootHz == wantedHz plays
// the recording at its own rate).
void tuneSample(xmw::XmSample& sample, double recordedHz, double rootHz, double wantedHz);

}  // namespace vesk::songgen
