// Instrument envelopes (volume and panning), the L effect's envelope jump, and the auto-vibrato.
#pragma once

#include <cstdint>

#include "music/module.h"

namespace vesk {

// One envelope's view of an instrument and of a channel's progress through it.
struct EnvelopeShape {
    const EnvelopePoint* points;
    int pointCount;
    int sustain, loopStart, loopEnd;
    uint8_t flags;
};

struct EnvelopeState {
    int32_t& tick;
    int32_t& point;
    int32_t& value;  // 16.16
    int32_t& step;   // 16.16 per tick
    int32_t& output;
    uint8_t& done;
};

EnvelopeShape volumeEnvelopeOf(const Instrument& instrument);
EnvelopeShape panningEnvelopeOf(const Instrument& instrument);
EnvelopeState volumeEnvelopeStateOf(Channel& channel);
EnvelopeState panningEnvelopeStateOf(Channel& channel);

// One tick of an envelope; `released` is the channel's key-off (a sustain point holds until then).
void stepEnvelope(const EnvelopeShape& envelope, EnvelopeState state, bool released);

// Effect Lxx: moves the volume envelope to tick `position`.
void setVolumeEnvelopePosition(Channel& channel, const Instrument& instrument, int32_t position);

// The instrument's auto-vibrato for this tick: adds to `periodDelta` and advances its positions.
void applyAutoVibrato(Channel& channel, const Instrument& instrument);

}  // namespace vesk
