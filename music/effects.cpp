// Volume-column and effect-column commands with their memories, and the oscillator helpers.
#include "music/effects.h"

#include "music/pitch_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "music/envelopes.h"
#include "music/periods.h"
#include "music/player.h"

namespace vesk {

namespace {

uint8_t highNibble(uint8_t value) { return static_cast<uint8_t>(value >> 4); }
uint8_t lowNibble(uint8_t value) { return static_cast<uint8_t>(value & 0x0F); }

// A zero parameter means "use the last value again", so only a non-zero one replaces the memory;
// the caller then reads the memory, not the parameter.
void remember(uint8_t& memory, uint8_t value) {
    if (value != 0) memory = value;
}

// The complement is computed as an int, so the result is cast back to the 8-bit flag field.
void dropFlags(Channel& channel, uint8_t flags) { channel.updateFlags = static_cast<uint8_t>(channel.updateFlags & ~flags); }

// Slides with no limit of their own (portamento down, the fine and extra-fine slides, the volume
// column's pan slides) stop at these bounds, far beyond anything audible (a period of 2^30 is below
// the voice's lowest frequency in both tables, and a pan beyond 0..255 is clamped when it is sent),
// so that hours of sliding cannot overflow. Pinned by the endless-slides test.
constexpr int32_t PERIOD_LIMIT = 1 << 30;
// Callers add at most a nibble to a pan kept within this bound, so the plain 32-bit sum in
// slidePanning has ample headroom.
constexpr int32_t PANNING_LIMIT = 1 << 24;

// A negative amount shortens the period and so raises the pitch. The sum is formed in 64 bits, so
// it is exact before the clamp brings it back into range.
void slidePeriod(Channel& channel, int32_t amount) {
    channel.period = static_cast<int32_t>(std::clamp<int64_t>(int64_t{channel.period} + amount, -PERIOD_LIMIT, PERIOD_LIMIT));
}

void slidePanning(Channel& channel, int32_t amount) {
    channel.panning = std::clamp(channel.panning + amount, -PANNING_LIMIT, PANNING_LIMIT);
}

// Each helper checks only the bound it moves towards. EFFECT_SET_VOLUME can store up to 255, so
// volumeUp may lower such a volume to 64, while volumeDown just subtracts from it.
void volumeDown(Channel& channel, int32_t amount) { channel.volume = std::max(channel.volume - amount, 0); }
void volumeUp(Channel& channel, int32_t amount) { channel.volume = std::min(channel.volume + amount, 64); }

// The signed 8-bit position step shared by vibrato and tremolo: past 31 it folds back by 64.
int8_t advancePosition(int8_t position, uint8_t speed) {
    // Position 30 with speed 5 gives 35, which folds to -29. Speeds are nibbles, so a position
    // that starts in -32..31 stays there, and one full cycle is 64 steps.
    auto next = static_cast<int8_t>(static_cast<uint8_t>(position + speed));
    if (next > 31) next = static_cast<int8_t>(static_cast<uint8_t>(next - 64));
    return next;
}

// Changes the volume in place by the mode stored from the command's high nibble. Mode 0 is handled
// by the caller, which retriggers without coming here.
void multiRetrigVolume(Channel& channel) {
    int32_t& v = channel.volume;
    switch (channel.retrigVolumeMode) {
        case 1: v -= 1; break;
        case 2: v -= 2; break;
        case 3: v -= 4; break;
        case 4: v -= 8; break;
        case 5: v -= 16; break;
        case 6: v = v * 2 / 3; break;
        case 7: v >>= 1; break;
        case 9: v += 1; break;
        case 10: v += 2; break;
        case 11: v += 4; break;
        case 12: v += 8; break;
        case 13: v += 16; break;
        case 14: v = v * 3 / 2; break;
        case 15: v *= 2; break;
        default: break;  // 8: unchanged, still sent to the voice
    }
    // One clamp serves every mode: mode 14 turns 50 into 75 and then 64, and mode 1 at 0 stays at
    // 0. It also applies to mode 8, so a volume set above 64 comes down to 64 there.
    v = std::clamp(v, 0, 64);
}

// The high nibble of the parameter picks the command and the low one is its argument. Flags raised
// by the row's note may already be set here, which is why the note delay has to drop them. The
// sample is not const because one command writes to it.
void extendedFirstTick(Module& module, Channel& channel, Sample& sample, const RowStartValues& rowStart,
                       uint8_t param) {
    const uint8_t y = lowNibble(param);
    switch (highNibble(param)) {
        case 0x1:
            remember(channel.finePortaUpMemory, y);
            // Fine slides move four period units per step; the extra-fine ones in effectFirstTick
            // move one.
            slidePeriod(channel, -4 * channel.finePortaUpMemory);
            break;
        case 0x2:
            remember(channel.finePortaDownMemory, y);
            slidePeriod(channel, 4 * channel.finePortaDownMemory);
            break;
        // Both waveforms share one byte: the low nibble is the vibrato's, the high nibble the
        // tremolo's, so each command must preserve the other half.
        case 0x4: channel.waveforms = static_cast<uint8_t>((channel.waveforms & 0xF0) | y); break;
        case 0x5:
            // For good, on the sample record itself: later notes of this sample on any channel use it
            // (pinned by the E5x test). The shared empty sample is left alone.
            if (&sample != &emptySample) sample.finetune = static_cast<int8_t>(y);
            break;
        case 0x6:
            if (y == 0) {
                channel.loopRow = module.row;
            } else {
                // A count of 0 means no loop is running, so the first pass loads y and later
                // passes count down. With y = 2 the count goes 2, 1, 0: two jumps back, so the
                // rows play three times in all. Reaching 0 also readies the counter for the next
                // loop.
                channel.loopCount = channel.loopCount == 0 ? y : channel.loopCount - 1;
                if (channel.loopCount != 0) module.nextRow = channel.loopRow;
            }
            break;
        case 0x7: channel.waveforms = static_cast<uint8_t>((channel.waveforms & 0x0F) | (y << 4)); break;
        case 0x8:
            // The largest argument, 15, gives 240, so this command cannot reach the far end of the
            // 0..255 range.
            channel.panning = y * 16;
            channel.updateFlags |= PANNING_CHANGED;
            break;
        case 0xA:
            remember(channel.fineVolumeMemory, y);
            volumeUp(channel, channel.fineVolumeMemory);
            channel.updateFlags |= VOLUME_CHANGED;
            break;
        case 0xB:
            remember(channel.fineVolumeMemory, y);
            volumeDown(channel, channel.fineVolumeMemory);
            channel.updateFlags |= VOLUME_CHANGED;
            break;
        case 0xD:
            // Undoes what the row has done so far, so that the old note carries on unchanged;
            // extendedLaterTick starts the delayed note when tick y comes.
            channel.period = rowStart.period;
            channel.volume = rowStart.volume;
            channel.panning = rowStart.panning;
            dropFlags(channel, PERIOD_CHANGED | VOLUME_CHANGED | PANNING_CHANGED | TRIGGER);
            break;
        // The delay is in ticks, worked out from the speed at this moment: y = 2 at speed 6 is 12
        // ticks. A speed command handled afterwards does not rescale it.
        case 0xE: module.patternDelayTicks = y * module.speed; break;
        default: break;  // E0, E3, E9, EC, EF: nothing on the first tick
    }
}

void extendedLaterTick(Module& module, Channel& channel, const NoteCell& cell, const Sample& sample,
                       uint8_t param) {
    const uint8_t y = lowNibble(param);
    switch (highNibble(param)) {
        case 0x9:
            // The zero test must come first, as it guards the remainder. With y = 3 the sample
            // restarts on ticks 3, 6, 9 and so on.
            if (y != 0 && module.tick % y == 0) channel.updateFlags |= TRIGGER | VOLUME_CHANGED | PERIOD_CHANGED;
            break;
        case 0xC:
            // The cut only sets the volume to 0 and does not stop the voice, so a later volume
            // command can make the note audible again. If the row never reaches tick y, nothing is
            // cut.
            if (module.tick == y) {
                channel.volume = 0;
                channel.updateFlags |= VOLUME_CHANGED;
            }
            break;
        case 0xD:
            // The order matters: the volume column is applied after the reset so that its value
            // stands, and TRIGGER is raised last because an Fx volume byte drops that flag in
            // volumeColumnFirstTick.
            if (module.tick == y) {
                resetInstrumentState(channel, sample);
                channel.period = channel.notePeriod;
                channel.updateFlags |= PERIOD_CHANGED;
                if (cell.volume != 0) volumeColumnFirstTick(channel, cell.volume);
                channel.updateFlags |= TRIGGER;
            } else {
                // This runs on every other later tick, those after the note has started included,
                // so changes flagged earlier in such a tick are held back too.
                dropFlags(channel, PERIOD_CHANGED | VOLUME_CHANGED | PANNING_CHANGED | TRIGGER);
            }
            break;
        default: break;
    }
}

}  // namespace

// Gives a magnitude only. The callers take the direction from the sign of the position, so the two
// halves of a cycle push opposite ways.
int32_t oscillatorValue(int waveform, int8_t position) {
    switch (waveform) {
        // The offset of 128 maps the whole signed 8-bit range onto indexes 0..255.
        case 0: return VIBRATO_SINE[position + 128];  // |sin(position x 2 x 0.049087375)| x 256
        case 1: {
            // C++ remainders keep the sign of the dividend, hence the added 256. Positions 0..31
            // give 0 up to 248; -32 gives 255 and -1 gives 7, so the second half falls while the
            // first rises.
            const int32_t ramp = ((position * 8) % 256 + 256) % 256;  // non-negative remainder
            return position >= 0 ? ramp : 255 - ramp;
        }
        default: return 255;
    }
}

// The upward nibble wins when both are set: 0x48 slides up by 4 and ignores the 8. An empty memory
// slides down by 0 but still flags the volume.
void volumeSlide(Channel& channel) {
    const uint8_t memory = channel.volumeSlideMemory;
    if (highNibble(memory) != 0) {
        volumeUp(channel, highNibble(memory));
    } else {
        volumeDown(channel, lowNibble(memory));
    }
    channel.updateFlags |= VOLUME_CHANGED;
}

// The min and max keep a step from overshooting: from 4000 towards 4100 at speed 30 the step is
// 120, and the period lands on 4100. Once there it stays, though the flag is still raised.
void tonePortamento(Channel& channel) {
    const int32_t speed = 4 * channel.portaSpeed;
    if (channel.period < channel.portaTarget) {
        channel.period = std::min(channel.period + speed, channel.portaTarget);
    } else if (channel.period > channel.portaTarget) {
        channel.period = std::max(channel.period - speed, channel.portaTarget);
    }
    channel.updateFlags |= PERIOD_CHANGED;
}

// The swing goes into periodDelta and leaves the period itself alone, so the vibrato does not
// drift the note. A value of 255 at depth 15 gives 3825 >> 5 = 119, and clearing the two low bits
// makes it 116.
void applyVibrato(Channel& channel) {
    const int8_t p = channel.vibPos;
    const int32_t v = oscillatorValue(channel.waveforms & 0x03, p);
    const int32_t d = ((v * channel.vibDepth) >> 5) & ~3;
    channel.periodDelta = p >= 0 ? -d : d;
    channel.updateFlags |= PERIOD_CHANGED;
}

// Kept apart from applyVibrato because the first tick of a vibrato row applies the swing without
// moving on; later ticks apply first and then advance.
void advanceVibrato(Channel& channel) { channel.vibPos = advancePosition(channel.vibPos, channel.vibSpeed); }

void applyTremolo(Channel& channel) {
    const int8_t p = channel.tremPos;
    // Waveform 3 is a sine here but a square for the vibrato (pinned by the tremolo test).
    const int wave = (channel.waveforms >> 4) & 0x03;
    const int32_t v = oscillatorValue(wave == 3 ? 0 : wave, p);
    // A value of 255 at depth 15 gives 3825 >> 6 = 59. The delta is then cut so that volume plus
    // delta stays within range: at volume 50 the upward swing becomes 14, at volume 20 the
    // downward one becomes 20. A volume above 64 makes the upward d negative, which still brings
    // the sum to 64.
    int32_t d = (channel.tremDepth * v) >> 6;
    if (p >= 0) {
        if (channel.volume + d > 64) d = 64 - channel.volume;
        channel.volumeDelta = d;
    } else {
        if (channel.volume - d < 0) d = channel.volume;
        channel.volumeDelta = -d;
    }
    // Unlike the vibrato, the tremolo advances itself, as it is applied on later ticks only.
    channel.tremPos = advancePosition(channel.tremPos, channel.tremSpeed);
    channel.updateFlags |= VOLUME_CHANGED;
}

void applyTremor(Channel& channel) {
    // With tremorOn 3 and tremorOff 2, counts 0 to 2 sound and counts 3 and 4 are silenced by a
    // delta that cancels the volume; then the count starts over. The count is not reset at a new
    // row, so the pattern runs on across rows.
    if (channel.tremorCount >= channel.tremorOn) channel.volumeDelta = -channel.volume;
    channel.tremorCount = static_cast<uint8_t>(channel.tremorCount + 1);
    if (channel.tremorCount == channel.tremorOn + channel.tremorOff) channel.tremorCount = 0;
    channel.updateFlags |= VOLUME_CHANGED;
}

namespace {

// The volume-column slides that act alike on every tick of the row: 6x/7x volume, Dx/Ex panning.
// False for any other byte.
bool volumeColumnSlide(Channel& channel, uint8_t volumeByte) {
    // The volume cases break out to the shared VOLUME_CHANGED below, while the panning cases
    // return early with their own flag.
    const uint8_t y = lowNibble(volumeByte);
    switch (highNibble(volumeByte)) {
        case 0x6: volumeDown(channel, y); break;
        case 0x7: volumeUp(channel, y); break;
        case 0xD:
            slidePanning(channel, -y);  // not limited to 0..255: updateVoice clamps the final pan
            channel.updateFlags |= PANNING_CHANGED;
            return true;
        case 0xE:
            slidePanning(channel, y);
            channel.updateFlags |= PANNING_CHANGED;
            return true;
        default: return false;
    }
    channel.updateFlags |= VOLUME_CHANGED;
    return true;
}

}  // namespace

void volumeColumnFirstTick(Channel& channel, uint8_t volumeByte) {
    const uint8_t y = lowNibble(volumeByte);
    // Tested as a range because 0x50, volume 64, shares its high nibble with bytes that do
    // nothing. For example, 0x30 sets volume 32.
    if (volumeByte >= 0x10 && volumeByte <= 0x50) {
        channel.volume = volumeByte - 0x10;
        channel.updateFlags |= VOLUME_CHANGED;
        return;
    }
    if (volumeColumnSlide(channel, volumeByte)) return;
    switch (highNibble(volumeByte)) {
        case 0x8:  // fine slides: the 6x / 7x slide, on the first tick only
        // Subtracting 0x20 turns 0x83 into 0x63, a slide down by 3. On later ticks the byte is
        // passed on unchanged and volumeColumnSlide refuses it, so the slide happens once.
        case 0x9: volumeColumnSlide(channel, static_cast<uint8_t>(volumeByte - 0x20)); break;
        // A zero nibble is stored here as it is, whereas EFFECT_VIBRATO keeps the old speed or
        // depth for a zero.
        case 0xA: channel.vibSpeed = y; break;
        case 0xB: channel.vibDepth = y; break;
        case 0xC:
            channel.panning = y * 16;
            channel.updateFlags |= PANNING_CHANGED;
            break;
        case 0xF:
            // Not a portamento cell: a note in the same cell has already set the period; only the
            // restart of the sample is held back (pinned by the volume-column portamento test).
            if (y != 0) channel.portaSpeed = static_cast<uint8_t>(y * 16);
            // The speed is shared with EFFECT_TONE_PORTA, so either column can continue a glide
            // with the speed the other one set.
            channel.portaTarget = channel.notePeriod;
            dropFlags(channel, TRIGGER);
            break;
        default: break;  // 0x01..0x0F and 0x51..0x5F
    }
}

void volumeColumnLaterTick(Channel& channel, uint8_t volumeByte) {
    if (volumeColumnSlide(channel, volumeByte)) return;
    switch (highNibble(volumeByte)) {
        case 0xB:
            channel.vibDepth = lowNibble(volumeByte);
            applyVibrato(channel);
            advanceVibrato(channel);
            break;
        case 0xF: tonePortamento(channel); break;
        default: break;
    }
}

// Mostly takes in parameters and memories and does the one-time commands; the continuous slides
// run in effectLaterTick from what is stored here.
void effectFirstTick(Module& module, Channel& channel, const NoteCell& cell, Sample& sample,
                     const Instrument& instrument, const RowStartValues& rowStart) {
    const uint8_t param = cell.param;
    const uint8_t x = highNibble(param);
    const uint8_t y = lowNibble(param);
    switch (cell.effect) {
        case EFFECT_PORTA_UP: remember(channel.portaUpMemory, param); break;
        case EFFECT_PORTA_DOWN: remember(channel.portaDownMemory, param); break;
        case EFFECT_TONE_PORTA:
            remember(channel.portaSpeed, param);
            channel.portaTarget = channel.notePeriod;
            // The cell's note is only the target: without this the pitch would jump straight to it
            // and the sample would restart instead of gliding.
            dropFlags(channel, PERIOD_CHANGED | TRIGGER);
            break;
        case EFFECT_VIBRATO:
            // Each nibble is remembered by itself, so 0x05 changes the depth and keeps the speed.
            if (x != 0) channel.vibSpeed = x;
            if (y != 0) channel.vibDepth = y;
            applyVibrato(channel);
            break;
        case EFFECT_TONE_PORTA_VOLUME_SLIDE:
            channel.portaTarget = channel.notePeriod;
            // The parameter belongs to the volume slide alone; the glide runs at the portaSpeed
            // already stored.
            remember(channel.volumeSlideMemory, param);
            dropFlags(channel, PERIOD_CHANGED | TRIGGER);
            break;
        case EFFECT_VIBRATO_VOLUME_SLIDE:
            remember(channel.volumeSlideMemory, param);
            applyVibrato(channel);
            break;
        case EFFECT_TREMOLO:
            if (x != 0) channel.tremSpeed = x;
            if (y != 0) channel.tremDepth = y;
            break;
        case EFFECT_SET_PANNING:
            channel.panning = param;
            channel.updateFlags |= PANNING_CHANGED;
            break;
        case EFFECT_SAMPLE_OFFSET: {
            if (param != 0) channel.sampleOffsetMemory = param;
            const uint32_t offset = static_cast<uint32_t>(channel.sampleOffsetMemory) * 256;
            // Offsets go in steps of 256, so 0x10 means 4096. One at or beyond the loop end has
            // nothing to start from, so the note is flagged REWIND in place of TRIGGER; a sample
            // whose loop end is 0 takes this path even for offset 0.
            if (offset >= sample.loopEnd()) {
                dropFlags(channel, TRIGGER);
                channel.updateFlags |= REWIND;
            } else {
                module.voices[channel.voice].startOffset = offset;
            }
            break;
        }
        case EFFECT_VOLUME_SLIDE: remember(channel.volumeSlideMemory, param); break;
        case EFFECT_POSITION_JUMP:
            module.nextOrder = param < module.songLength ? param : 0;
            module.nextRow = 0;
            // Lets a pattern break handled later in the same row choose the row without replacing
            // the order. A jump to order 5 followed by a break to row 16 leads to order 5, row 16;
            // in the reverse order the jump sets the row back to 0.
            module.positionJumpInRow = true;
            break;
        case EFFECT_SET_VOLUME:
            channel.volume = param;  // not limited to 64
            channel.updateFlags |= VOLUME_CHANGED;
            break;
        case EFFECT_PATTERN_BREAK:
            // The two nibbles are decimal digits: 0x16 means row 16, not 22. Results above 63,
            // such as 0x64, go to row 0.
            module.nextRow = x * 10 + y;
            if (module.nextRow > 63) module.nextRow = 0;
            if (!module.positionJumpInRow) module.nextOrder = module.order + 1;
            if (module.nextOrder >= module.songLength) module.nextOrder = 0;
            break;
        case EFFECT_EXTENDED: extendedFirstTick(module, channel, sample, rowStart, param); break;
        case EFFECT_SPEED_TEMPO:
            // The value decides the meaning: 31 is still a speed in ticks per row, 32 is already a
            // tempo.
            if (param < 32) {
                module.speed = param;
            } else {
                setBpm(module, param);
            }
            break;
        case EFFECT_GLOBAL_VOLUME:
            module.globalVolume = std::min<int32_t>(param, 64);
            channel.updateFlags |= VOLUME_CHANGED;
            break;
        // This memory belongs to the Module, so a zero parameter repeats the last slide given on
        // any channel.
        case EFFECT_GLOBAL_VOLUME_SLIDE: remember(module.globalVolumeSlideMemory, param); break;
        case EFFECT_ENVELOPE_POSITION:
            if (instrument.volumeEnvelopeFlags & ENVELOPE_ON) setVolumeEnvelopePosition(channel, instrument, param);
            break;
        case EFFECT_PANNING_SLIDE:
            if (param != 0) {
                channel.panningSlideMemory = param;
                channel.updateFlags |= PANNING_CHANGED;
            }
            break;
        case EFFECT_MULTI_RETRIG:
            if (param != 0) {
                // Mode and interval are replaced together: 0x03 sets interval 3 and also clears
                // the mode. Only an all-zero parameter keeps both.
                channel.retrigVolumeMode = x;
                channel.retrigInterval = y;
            }
            break;
        case EFFECT_TREMOR:
            if (param != 0) {
                // Stored as tick counts with one added, so a nibble of 0 still lasts one tick:
                // 0x21 means three ticks on and two off.
                channel.tremorOn = static_cast<uint8_t>(x + 1);
                channel.tremorOff = static_cast<uint8_t>(y + 1);
            }
            applyTremor(channel);
            break;
        case EFFECT_EXTRA_FINE_PORTA:
            if (x == 1) {
                remember(channel.extraFineUpMemory, y);
                slidePeriod(channel, -channel.extraFineUpMemory);
            } else if (x == 2) {
                remember(channel.extraFineDownMemory, y);
                slidePeriod(channel, channel.extraFineDownMemory);
            }
            break;
        default: break;  // arpeggio and key off act later or elsewhere; unknown types do nothing
    }
}

void effectLaterTick(Module& module, Channel& channel, const NoteCell& cell, Sample& sample,
                     const Instrument& /*instrument*/) {
    const uint8_t param = cell.param;
    switch (cell.effect) {
        case EFFECT_ARPEGGIO: {
            if (param == 0) break;
            // For 0x47 tick 1 uses 4 semitones, tick 2 uses 7 and tick 3 returns to the base note,
            // then the cycle repeats.
            const int phase = module.tick % 3;
            const int32_t semitones = phase == 1 ? highNibble(param) : phase == 2 ? lowNibble(param) : 0;
            if (module.linearFrequencies()) {
                channel.periodDelta = semitones * 64;
            } else {
                // Amiga periods are not evenly spaced, so the offset is the difference between two
                // periods, both taken with the sample's finetune.
                channel.periodDelta = amigaPeriod(channel.realNote + semitones, sample.finetune) -
                                      amigaPeriod(channel.realNote, sample.finetune);
            }
            channel.updateFlags |= PERIOD_CHANGED;
            break;
        }
        case EFFECT_PORTA_UP:
            // The upward slide has a real floor: with memory 16 the step is 64, so a period of 100
            // stops at 56. A period already below the floor is lifted to it.
            channel.period = std::max(channel.period - 4 * channel.portaUpMemory, 56);
            // Clears any offset left by a vibrato or arpeggio, so the slide is heard from the
            // plain period.
            channel.periodDelta = 0;
            channel.updateFlags |= PERIOD_CHANGED;
            break;
        case EFFECT_PORTA_DOWN:
            slidePeriod(channel, 4 * channel.portaDownMemory);  // no upper limit but the overflow bound
            channel.periodDelta = 0;
            channel.updateFlags |= PERIOD_CHANGED;
            break;
        case EFFECT_TONE_PORTA:
            channel.periodDelta = 0;
            tonePortamento(channel);
            break;
        case EFFECT_VIBRATO:
            applyVibrato(channel);
            advanceVibrato(channel);
            break;
        case EFFECT_TONE_PORTA_VOLUME_SLIDE:
            channel.periodDelta = 0;
            tonePortamento(channel);
            volumeSlide(channel);
            break;
        case EFFECT_VIBRATO_VOLUME_SLIDE:
            applyVibrato(channel);
            advanceVibrato(channel);
            volumeSlide(channel);
            break;
        case EFFECT_TREMOLO: applyTremolo(channel); break;
        case EFFECT_VOLUME_SLIDE: volumeSlide(channel); break;
        case EFFECT_EXTENDED: extendedLaterTick(module, channel, cell, sample, param); break;
        case EFFECT_GLOBAL_VOLUME_SLIDE: {
            // No channel flag: the voices hear it with their next volume update.
            const uint8_t memory = module.globalVolumeSlideMemory;
            if (highNibble(memory) != 0) {
                module.globalVolume = std::min(module.globalVolume + highNibble(memory), 64);
            } else if (lowNibble(memory) != 0) {
                module.globalVolume = std::max(module.globalVolume - lowNibble(memory), 0);
            }
            break;
        }
        case EFFECT_PANNING_SLIDE: {
            const uint8_t memory = channel.panningSlideMemory;
            // Here the pan stops at 0 or 255, unlike the volume column's slides, and the high
            // nibble wins when both are set.
            if (highNibble(memory) != 0) {
                channel.panning = std::min(channel.panning + highNibble(memory), 255);
            } else if (lowNibble(memory) != 0) {
                channel.panning = std::max(channel.panning - lowNibble(memory), 0);
            }
            channel.updateFlags |= PANNING_CHANGED;
            break;
        }
        case EFFECT_MULTI_RETRIG:
            if (channel.retrigInterval != 0 && module.tick % channel.retrigInterval == 0) {
                // Mode 0 restarts the sample without touching or resending the volume; mode 8
                // takes the other branch and does resend it.
                if (channel.retrigVolumeMode == 0) {
                    channel.updateFlags |= TRIGGER;
                } else {
                    multiRetrigVolume(channel);
                    channel.updateFlags |= VOLUME_CHANGED | TRIGGER;
                }
            }
            break;
        case EFFECT_TREMOR: applyTremor(channel); break;
        default: break;
    }
}

}  // namespace vesk
