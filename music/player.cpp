// The player core: ticks, row starts (with the show's random vibratos), envelopes, fade-out and the
// hand-over of each channel's pitch, volume and pan to its mixer voice.
#include "music/player.h"

#include <algorithm>
#include <cstdlib>

#include "music/effects.h"
#include "music/envelopes.h"
#include "music/periods.h"
#include "platform/crand.h"

namespace vesk {

namespace {

constexpr float BPM_TO_TICKS_PER_SECOND = 0.4f;
constexpr float MS_TO_SECONDS = 0.001f;

// The order is cut to a byte before the lookup, so order 300 reads entry 44. Pattern numbers at or
// above patternCount get the blank missingPattern, so callers always have a pattern to read.
const Pattern& patternAt(const Module& module, int32_t order) {
    const int number = module.orderTable[static_cast<uint8_t>(order)];
    return number < module.patternCount ? module.patterns[static_cast<size_t>(number)] : module.missingPattern;
}

bool isNote(uint8_t note) { return note != 0 && note != KEY_OFF; }

// The random vibrato of the show: four times in five the cell's effect becomes a vibrato, written back
// into the pattern, with a speed and depth drawn from the run's three seeds (the parameter stays).
void randomVibrato(Module& module, Channel& channel, NoteCell& cell) {
    // A draw of 0 leaves the cell alone. Cases 1, 3 and 4 work from the stored seeds and so repeat
    // their values, while case 2 takes a second draw for a depth of 100 to 254; adding or removing
    // a draw shifts every later result of the generator.
    const int r = crand() % 5;
    switch (r) {
        case 1:
            channel.vibSpeed = static_cast<uint8_t>(module.vibratoSeed3 % 40 + 60);
            channel.vibDepth = static_cast<uint8_t>(module.vibratoSeed2 % 70 + 100);
            break;
        case 2:
            channel.vibSpeed = 40;
            channel.vibDepth = static_cast<uint8_t>(crand() % 155 + 100);
            break;
        case 3:
            channel.vibSpeed = static_cast<uint8_t>(module.vibratoSeed2 % 30 + 20);
            channel.vibDepth = static_cast<uint8_t>(module.vibratoSeed2 % 70 + 20);
            break;
        case 4:
            channel.vibSpeed = static_cast<uint8_t>(module.vibratoSeed1 % 140 + 100);
            channel.vibDepth = static_cast<uint8_t>(module.vibratoSeed2 % 170 + 100);  // wraps past 255
            break;
        default: return;
    }
    // The old effect is lost: when the row is played again, a draw of 0 keeps the vibrato written
    // here.
    cell.effect = EFFECT_VIBRATO;
}

void stepVolumeEnvelope(Channel& channel, const Instrument& instrument) {
    if ((instrument.volumeEnvelopeFlags & ENVELOPE_ON) && !channel.volEnvDone) {
        stepEnvelope(volumeEnvelopeOf(instrument), volumeEnvelopeStateOf(channel), channel.keyOff != 0);
        channel.updateFlags |= VOLUME_CHANGED;
    }
}

void stepPanningEnvelope(Channel& channel, const Instrument& instrument) {
    if ((instrument.panningEnvelopeFlags & ENVELOPE_ON) && !channel.panEnvDone) {
        stepEnvelope(panningEnvelopeOf(instrument), panningEnvelopeStateOf(channel), channel.keyOff != 0);
        channel.updateFlags |= PANNING_CHANGED;
    }
}

// Runs once per tick after the release. From the full level of 65536, a fadeout of 1024 reaches
// silence in 64 ticks, and a fadeout of 0 never lowers the level.
void fadeOut(Channel& channel, const Instrument& instrument) {
    if (!channel.keyOff) return;
    channel.fadeoutLevel = std::max(channel.fadeoutLevel - instrument.fadeout, 0);
    channel.updateFlags |= VOLUME_CHANGED;
}

}  // namespace

void setBpm(Module& module, int32_t bpm) {
    module.bpm = bpm;
    // At 125 BPM this comes to a hair over 882, because the widened 0.001f is slightly above
    // 0.001, and truncates to 882. Other constants or another order of operations could land just
    // below and lose a frame.
    const double frames = 1000.0 / (bpm * static_cast<double>(BPM_TO_TICKS_PER_SECOND)) * OUTPUT_RATE *
                          static_cast<double>(MS_TO_SECONDS);
    // At least one frame per tick, or the mixer would call the tick handler forever; real tempos
    // give hundreds.
    module.samplesPerTick = frames >= 1.0 && frames < 1e9 ? static_cast<int32_t>(frames) : 1;
}

void resetPlayback(Module& module) {
    clearVoices(module.voices.data(), VOICE_COUNT);
    module.globalVolume = module.initialGlobalVolume;
    // In nextOrder and nextRow, -1 means that nothing has been chosen, so the first processTick
    // stays at order 0, row 0.
    module.nextOrder = -1;
    module.nextRow = -1;
    module.speed = module.defaultSpeed;
    module.row = 0;
    module.order = 0;
    module.samplesLeftInTick = 0;
    module.tick = 0;
    module.patternDelayTicks = 0;
    module.endReached = false;
    module.endPending = false;
    setBpm(module, module.defaultBpm);
    for (int c = 0; c < CHANNEL_LIMIT; ++c) {
        module.channels[static_cast<size_t>(c)] = Channel{};
        module.channels[static_cast<size_t>(c)].voice = static_cast<uint8_t>(c);
    }
}

int32_t patternRowsAt(const Module& module, int32_t order) { return patternAt(module, order).rows; }

NoteCell* currentRowCells(Module& module) {
    // The cells must be writable because randomVibrato stores its effect in them, while patternAt
    // also serves callers that hold a const Module.
    Pattern& pattern = const_cast<Pattern&>(patternAt(module, module.order));
    // A row at or past the pattern's end (a break to row 40 of a 16-row pattern, a loop row carried
    // over from a longer pattern) plays as a blank row; the pattern then ends naturally.
    if (module.row < 0 || module.row >= pattern.rows) return module.phantomRow.data();
    // Cells lie row by row: with 8 channels, row 3 starts at cell 24.
    return &pattern.cells[static_cast<size_t>(module.row) * static_cast<size_t>(module.channelCount)];
}

const Instrument& channelInstrument(const Module& module, const Channel& channel) {
    return channel.instrument < module.instrumentCount ? module.instruments[channel.instrument] : emptyInstrument;
}

Sample& channelSample(const Module& module, const Channel& channel) {
    if (channel.instrument >= module.instrumentCount) return emptySample;
    const Instrument& instrument = module.instruments[channel.instrument];
    // Notes above 96 have no keymap entry: they play nothing.
    if (channel.note >= KEYMAP_NOTES) return emptySample;
    // The loader copies keymap bytes unchecked, so the slot is tested before it is used as an
    // index.
    const uint8_t slot = instrument.keymap[channel.note];
    if (slot >= MAX_SAMPLES_PER_INSTRUMENT || !instrument.samples[slot]) return emptySample;
    return *instrument.samples[slot];
}

int32_t notePeriod(const Module& module, int32_t realNote, int32_t finetune) {
    return module.linearFrequencies() ? linearPeriod(realNote, finetune) : amigaPeriod(realNote, finetune);
}

// Sets the neutral values: envelope volume 64 and fade-out 65536 are full level, envelope panning
// 32 is no shift. The low nibble of waveforms belongs to the vibrato and the high one to the
// tremolo; a value of 4 or more lets that position run on across notes.
void resetInstrumentState(Channel& channel, const Sample& sample) {
    channel.volume = sample.volume;
    channel.panning = sample.panning;
    channel.envVolume = 64;
    channel.volEnvPoint = channel.volEnvTick = channel.volEnvStep = 0;
    channel.volEnvDone = 0;
    channel.envPanning = 32;
    channel.panEnvPoint = channel.panEnvTick = channel.panEnvStep = 0;
    channel.panEnvDone = 0;
    channel.keyOff = 0;
    channel.fadeoutLevel = 65536;
    channel.autoVibratoPos = channel.autoVibratoSweepPos = 0;
    if ((channel.waveforms & 0x0F) < 4) channel.vibPos = 0;
    if ((channel.waveforms >> 4) < 4) channel.tremPos = 0;
    channel.tremorCount = 0;
    channel.updateFlags |= VOLUME_CHANGED | PANNING_CHANGED;
}

void updateVoice(Channel& channel, const Sample& sample, Module& module) {
    // startRow asks for a pitch update on every row, even when the channel has no period. A sum of
    // 0 drops the request, and the voice keeps its last step.
    if (channel.period + channel.periodDelta == 0) channel.updateFlags &= static_cast<uint8_t>(~PERIOD_CHANGED);
    if (channel.updateFlags & TRIGGER) {
        // A busy voice hands over to its partner, so channel 3 moves between voices 3 and 35. The
        // reference below must therefore be taken after this call, or the settings would go to the
        // voice that is fading out. Volume, pan and step are copied across, so values not flagged
        // here carry over.
        channel.voice = static_cast<uint8_t>(startVoice(module.voices.data(), channel.voice, &sample));
    }
    Voice& voice = module.voices[channel.voice];
    if (channel.updateFlags & VOLUME_CHANGED) {
        // 64 × 64 × 65536 × 64 × 255 / 2^35 = 127.5, so full scale is 127. Exact in double.
        const double level = static_cast<double>(channel.volume + channel.volumeDelta) * channel.envVolume *
                             channel.fadeoutLevel * module.globalVolume * 255.0 / 34359738368.0;
        // With all else at full scale, a channel volume of 32 gives 63.75, truncated to 63. The
        // clamp only keeps the conversion in range; it does not limit the result to 0..127.
        setVoiceVolume(voice, static_cast<int32_t>(std::clamp(level, -1e6, 1e6)));
    }
    if (channel.updateFlags & PANNING_CHANGED) {
        // The envelope's reach shrinks towards the edges. Panning 128 gives room 4, panning 192
        // gives 2, so an envelope value of 0 moves 192 to 192 − 32 × 2 = 128; at 0 or 255 the room
        // is 0 and the envelope has no effect.
        const int32_t room = (128 - std::abs(channel.panning - 128)) / 32;
        setVoicePanning(voice, std::clamp(channel.panning + (channel.envPanning - 32) * room, 0, 255));
    }
    if (channel.updateFlags & PERIOD_CHANGED) {
        const int32_t hz = module.linearFrequencies() ? linearFrequency(channel.period, channel.periodDelta)
                                                      : amigaFrequency(channel.period, channel.periodDelta);
        setVoiceFrequency(voice, hz);
    }
    // Comes after the start, so a rewind in the same tick also overrides the start offset that
    // startVoice applied.
    if (channel.updateFlags & REWIND) rewindVoice(voice);
}

void startRow(Module& module) {
    module.nextOrder = -1;
    module.nextRow = -1;
    module.positionJumpInRow = false;
    const bool show = module.arrangement == ArrangementMode::Show;
    // The seeds are drawn while seed 1 is still -1; seeds 2 and 3 keep a value set beforehand.
    // firstRowSeed stays stored for mixingThreadSeed.
    if (show && module.vibratoSeed1 == -1) {
        module.firstRowSeed = static_cast<uint32_t>(module.calendarSeconds ? module.calendarSeconds() : 0);
        csrand(module.firstRowSeed);
        module.vibratoSeed1 = crand();
        if (module.vibratoSeed2 == -1) module.vibratoSeed2 = crand();
        if (module.vibratoSeed3 == -1) module.vibratoSeed3 = crand();
    }
    NoteCell* cells = currentRowCells(module);
    // The blank row is shared and randomVibrato writes into it, so effects left by an earlier use
    // are cleared here. continueRow does not clear it, which keeps this row's effects for its
    // later ticks.
    if (cells == module.phantomRow.data()) module.phantomRow.fill(NoteCell{});

    for (int c = 0; c < module.channelCount; ++c) {
        Channel& channel = module.channels[static_cast<size_t>(c)];
        NoteCell& cell = cells[c];
        // Must come before the portamento test: a cell turned into a vibrato starts its note
        // normally.
        if (show) randomVibrato(module, channel, cell);
        const bool portamentoCell = cell.effect == EFFECT_TONE_PORTA || cell.effect == EFFECT_TONE_PORTA_VOLUME_SLIDE;
        if (!portamentoCell) {
            if (cell.instrument != 0) channel.instrument = static_cast<uint8_t>(cell.instrument - 1);
            if (isNote(cell.note)) channel.note = static_cast<uint8_t>(cell.note - 1);
        }
        const Instrument& instrument = channelInstrument(module, channel);
        Sample& sample = channelSample(module, channel);
        // Taken before the note and instrument below overwrite these values, so effectFirstTick
        // can still see what the row replaced.
        const RowStartValues rowStart{channel.period, channel.volume, channel.panning};

        // A tremolo that stops leaves its last offset in the volume.
        if (channel.lastEffect == EFFECT_TREMOLO && cell.effect != EFFECT_TREMOLO) channel.volume += channel.volumeDelta;
        channel.lastEffect = cell.effect;
        channel.volumeDelta = 0;
        channel.updateFlags = 0;

        if (isNote(cell.note)) {
            // Cell notes count from 1: note 49 with relative note 0 becomes 48, whose linear
            // period at finetune 0 is 7680 − 48 × 64 = 4608. A portamento cell stores it in
            // notePeriod only and leaves the sounding period alone.
            channel.realNote = static_cast<uint8_t>(sample.relativeNote + cell.note - 1);
            channel.notePeriod = notePeriod(module, channel.realNote, sample.finetune);
            if (!portamentoCell) channel.period = channel.notePeriod;
            channel.updateFlags = TRIGGER;
        }
        channel.periodDelta = 0;
        channel.updateFlags |= PERIOD_CHANGED | VOLUME_CHANGED;
        // The reset comes first because it restores the sample's volume and clears keyOff. The
        // volume column can then override that volume, and a cell with both an instrument and a
        // key-off ends up released.
        if (cell.instrument != 0) resetInstrumentState(channel, sample);
        if (cell.volume != 0) volumeColumnFirstTick(channel, cell.volume);
        if (cell.note == KEY_OFF || cell.effect == EFFECT_KEY_OFF) channel.keyOff = 1;

        stepVolumeEnvelope(channel, instrument);
        // A released note without a volume envelope falls silent at once.
        if (!(instrument.volumeEnvelopeFlags & ENVELOPE_ON) && channel.keyOff) channel.envVolume = 0;
        stepPanningEnvelope(channel, instrument);
        fadeOut(channel, instrument);
        effectFirstTick(module, channel, cell, sample, instrument, rowStart);
        applyAutoVibrato(channel, instrument);
        updateVoice(channel, sample, module);
    }
}

uint32_t mixingThreadSeed(const Module& module) {
    // Plus one, wrapping at 32 bits: the thread's sequence is not the one the first row started.
    return module.firstRowSeed + 1u;
}

// Offsets and flags start each tick at zero, so updateVoice touches only what this tick changed.
// The last tick's volumeDelta is left standing, and startRow relies on it when a tremolo stops.
void continueRow(Module& module) {
    NoteCell* cells = currentRowCells(module);
    for (int c = 0; c < module.channelCount; ++c) {
        Channel& channel = module.channels[static_cast<size_t>(c)];
        const NoteCell& cell = cells[c];
        const Instrument& instrument = channelInstrument(module, channel);
        Sample& sample = channelSample(module, channel);
        channel.volumeDelta = 0;
        channel.periodDelta = 0;
        channel.updateFlags = 0;
        stepVolumeEnvelope(channel, instrument);
        stepPanningEnvelope(channel, instrument);
        fadeOut(channel, instrument);
        volumeColumnLaterTick(channel, cell.volume);
        effectLaterTick(module, channel, cell, sample, instrument);
        applyAutoVibrato(channel, instrument);
        updateVoice(channel, sample, module);
    }
}

void processTick(Module& module) {
    if (module.tick != 0) {
        continueRow(module);
    } else {
        if (module.endPending) {
            // Plain mode: the song ended (or jumped back) with the previous row; it loops from here.
            module.endPending = false;
            reportArrangementEnd(module);
        }
        // The position chosen during the previous row takes effect only here, and must be read
        // before startRow resets both fields to -1.
        if (module.nextOrder >= 0) module.order = module.nextOrder;
        if (module.nextRow >= 0) module.row = module.nextRow;
        startRow(module);
        // A jump to the current order counts as a jump back too. It is only noted here, so the
        // row's remaining ticks play before the end is reported.
        if (module.arrangement == ArrangementMode::Plain && module.nextOrder >= 0 &&
            module.nextOrder <= module.order) {
            module.endPending = true;  // a jump back
        }
        // Still -1 means the row chose no next row. After row 63 of a 64-row pattern, 64 reaches
        // the row count, so arrangePatternEnd picks the order and play resumes at row 0.
        if (module.nextRow == -1) {
            module.nextRow = module.row + 1;
            if (module.nextRow >= patternRowsAt(module, module.order)) {
                arrangePatternEnd(module);
                module.nextRow = 0;
            }
        }
    }
    module.tick += 1;
    // Reaching or passing the row's length ends it, so a speed of 0 plays like a speed of 1.
    if (module.tick >= module.speed + module.patternDelayTicks) {
        module.tick = 0;
        // At speed 6 a delay of 12 ticks makes the row last 18; clearing it keeps the delay to
        // that one row.
        module.patternDelayTicks = 0;
    }
}

}  // namespace vesk
