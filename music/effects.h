// The volume column and the effect column of a cell: their first-tick and later-tick work on a channel
// and on the module's speed, tempo, global volume and position jumps.
#pragma once

#include <cstdint>

#include "music/module.h"

namespace vesk {

// Effect numbers as the XM format writes them (0..9, then A = 10 up to Z = 35).
enum Effect : uint8_t {
    EFFECT_ARPEGGIO = 0,
    EFFECT_PORTA_UP = 1,
    EFFECT_PORTA_DOWN = 2,
    EFFECT_TONE_PORTA = 3,
    EFFECT_VIBRATO = 4,
    EFFECT_TONE_PORTA_VOLUME_SLIDE = 5,
    EFFECT_VIBRATO_VOLUME_SLIDE = 6,
    EFFECT_TREMOLO = 7,
    EFFECT_SET_PANNING = 8,
    EFFECT_SAMPLE_OFFSET = 9,
    EFFECT_VOLUME_SLIDE = 10,
    EFFECT_POSITION_JUMP = 11,
    EFFECT_SET_VOLUME = 12,
    EFFECT_PATTERN_BREAK = 13,
    EFFECT_EXTENDED = 14,
    EFFECT_SPEED_TEMPO = 15,
    EFFECT_GLOBAL_VOLUME = 16,
    EFFECT_GLOBAL_VOLUME_SLIDE = 17,
    EFFECT_KEY_OFF = 20,
    EFFECT_ENVELOPE_POSITION = 21,
    EFFECT_PANNING_SLIDE = 25,
    EFFECT_MULTI_RETRIG = 27,
    EFFECT_TREMOR = 29,
    EFFECT_EXTRA_FINE_PORTA = 33,
};

// Period, volume and panning as they were when the row started (note delay goes back to them).
struct RowStartValues {
    int32_t period, volume, panning;
};

void volumeColumnFirstTick(Channel& channel, uint8_t volumeByte);
void volumeColumnLaterTick(Channel& channel, uint8_t volumeByte);

// `sample` and `instrument` are the ones the channel plays this tick.
void effectFirstTick(Module& module, Channel& channel, const NoteCell& cell, Sample& sample,
                     const Instrument& instrument, const RowStartValues& rowStart);
void effectLaterTick(Module& module, Channel& channel, const NoteCell& cell, Sample& sample,
                     const Instrument& instrument);

void tonePortamento(Channel& channel);
void applyVibrato(Channel& channel);
void advanceVibrato(Channel& channel);
void applyTremolo(Channel& channel);
void applyTremor(Channel& channel);
void volumeSlide(Channel& channel);

// The vibrato and tremolo waveform value 0..255 at a signed position: 0 sine, 1 ramp, 2 and 3 square.
int32_t oscillatorValue(int waveform, int8_t position);

}  // namespace vesk
