// The loaded song (patterns, instruments, samples) and the play state the player and mixer work on.
// One Module holds everything one playback needs; nothing here touches a device.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "music/voice.h"

namespace vesk {

constexpr uint8_t KEY_OFF = 255;
constexpr int CHANNEL_LIMIT = 32;
constexpr int MAX_SAMPLES_PER_INSTRUMENT = 16;
constexpr int KEYMAP_NOTES = 96;
constexpr int ENVELOPE_POINTS = 12;
constexpr uint16_t ENVELOPE_MAX_VALUE = 64;
constexpr int GUARD_SAMPLES = 8;  // zero (or loop-guard) values after every sample's data
constexpr int MISSING_PATTERN_ROWS = 64;
constexpr int MAX_PATTERNS = 256;
constexpr int MAX_PATTERN_ROWS = 256;

enum LoopMode : uint8_t { LOOP_NONE = 1, LOOP_FORWARD = 2, LOOP_PINGPONG = 4 };

enum EnvelopeFlags : uint8_t { ENVELOPE_ON = 1, ENVELOPE_SUSTAIN = 2, ENVELOPE_LOOP = 4 };

// Five bytes per cell, as the player reads and (for the random vibrato) writes them.
struct NoteCell {
    uint8_t note;        // 0 none, 1..96 C-0..B-7, KEY_OFF
    uint8_t instrument;  // 0 none, 1..128
    uint8_t volume;      // volume-column byte
    uint8_t effect;      // 0..35
    uint8_t param;
};
static_assert(sizeof(NoteCell) == 5, "a cell is five bytes");

struct Pattern {
    int32_t rows = 0;
    std::vector<NoteCell> cells;  // rows × channelCount, row-major
};

struct Sample {
    const int16_t* data = nullptr;  // length + GUARD_SAMPLES values; null when length is 0
    uint32_t length = 0;            // samples
    uint32_t loopStart = 0;         // samples
    uint32_t loopLength = 0;        // samples
    uint8_t volume = 0;             // 0..64
    int8_t finetune = 0;
    int32_t panning = 0;            // 0..255
    uint8_t bits = 0;               // 16 once loaded
    uint8_t loopMode = 0;           // LoopMode; 0 only on emptySample
    int8_t relativeNote = 0;        // semitones
    std::vector<int16_t> storage;   // owns what `data` points at
    // The same values as floats, guard included: what the mixer reads (the values are small integers,
    // so interpolating them is exactly the same as interpolating the 16-bit data, only cheaper).
    const float* mixData = nullptr;
    std::vector<float> mixStorage;

    uint32_t loopEnd() const { return loopStart + loopLength; }
};

// Points `data` at `storage` (length + GUARD_SAMPLES values, guard already set) and makes the float
// copy the mixer reads. Call again whenever the storage changes.
void attachSampleData(Sample& sample);

// Every field zero: no data, loop end 0. Fills unused slots and stands in for bad instrument numbers.
extern Sample emptySample;  // never written: effect E5 skips it

struct EnvelopePoint {
    uint16_t x;  // tick
    uint16_t y;  // value 0..64
};

struct Instrument {
    int32_t sampleCount = 0;
    std::array<Sample*, MAX_SAMPLES_PER_INSTRUMENT> samples{};
    std::array<uint8_t, KEYMAP_NOTES> keymap{};  // slot per note; 16 and above select emptySample
    std::array<EnvelopePoint, ENVELOPE_POINTS> volumeEnvelope{};
    std::array<EnvelopePoint, ENVELOPE_POINTS> panningEnvelope{};
    uint8_t volumePointCount = 0, panningPointCount = 0;
    uint8_t volumeSustain = 0, volumeLoopStart = 0, volumeLoopEnd = 0;
    uint8_t panningSustain = 0, panningLoopStart = 0, panningLoopEnd = 0;
    uint8_t volumeEnvelopeFlags = 0, panningEnvelopeFlags = 0;
    uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
    uint16_t fadeout = 0;  // twice the file's value, 16-bit wrap-around
};

// All zero; its sample is emptySample.
extern const Instrument emptyInstrument;

// updateFlags bits: what the voice must be told after this tick.
enum UpdateFlags : uint8_t {
    PERIOD_CHANGED = 1,
    VOLUME_CHANGED = 2,
    PANNING_CHANGED = 4,
    TRIGGER = 8,
    REWIND = 0x20,
};

struct Channel {
    uint8_t note;  // 0-based, index into the keymap
    uint8_t updateFlags;
    uint8_t voice;  // index into Module::voices
    int32_t period, volume, panning;
    int32_t volumeDelta, periodDelta;  // one tick only
    int32_t volEnvTick, volEnvPoint, volEnvValue, envVolume, volEnvStep;  // values and steps 16.16
    uint8_t volEnvDone;
    int32_t panEnvTick, panEnvPoint, panEnvValue, envPanning, panEnvStep;
    uint8_t panEnvDone;
    int32_t fadeoutLevel;  // 65536 at a new instrument
    int32_t autoVibratoPos, autoVibratoSweepPos;
    uint8_t keyOff;
    uint8_t instrument;  // 0-based
    uint8_t realNote;    // note + relativeNote, 0-based, 8-bit wrap-around
    int32_t notePeriod;
    uint8_t lastEffect;
    int32_t sampleOffsetMemory;
    uint8_t portaDownMemory, portaUpMemory, extraFineDownMemory, extraFineUpMemory;
    uint8_t volumeSlideMemory, panningSlideMemory, retrigVolumeMode, retrigInterval;
    int32_t portaTarget;
    uint8_t portaSpeed;
    int8_t vibPos;
    uint8_t vibSpeed, vibDepth;
    int8_t tremPos;
    uint8_t tremSpeed, tremDepth;
    uint8_t tremorCount, tremorOn, tremorOff;
    int32_t loopRow, loopCount;
    uint8_t waveforms;  // low nibble vibrato, high nibble tremolo
    uint8_t fineVolumeMemory, finePortaUpMemory, finePortaDownMemory;
};

// Show: the presentation's random arrangement, random vibratos, and the finale that ends the run.
// Plain: the order table and position jumps as written, no random draws; ends at the song's end
// or where a jump loops back.
enum class ArrangementMode { Show, Plain };

struct Module;
using TickHandler = void (*)(Module&);

struct Module {
    // [song]
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
    std::vector<std::unique_ptr<Sample>> sampleStore;  // owns what the instruments point at
    int32_t samplesLeftInTick = 0;  // output frames still to mix before the next tick
    int32_t samplesPerTick = 0;     // output frames per tick
    int16_t songLength = 0;
    int16_t restartPosition = 0;    // read, never used
    int16_t channelCount = 0;
    int32_t usedPatternCount = 0;
    int32_t patternCount = 0;
    int16_t instrumentCount = 0;
    int16_t flags = 0;              // bit 0: linear frequency table
    int16_t defaultSpeed = 0;
    int16_t defaultBpm = 0;
    std::array<uint8_t, 256> orderTable{};
    uint8_t initialGlobalVolume = 0;

    // [play state]
    int32_t globalVolume = 0;
    uint8_t globalVolumeSlideMemory = 0;
    int32_t tick = 0, speed = 0, bpm = 0, row = 0, order = 0;
    int32_t patternDelayTicks = 0;
    int32_t nextRow = -1, nextOrder = -1;
    TickHandler tickHandler = nullptr;

    std::array<Channel, CHANNEL_LIMIT> channels{};
    std::array<Voice, VOICE_COUNT> voices{};

    // Kept across playbacks, as the presentation's player keeps them for the whole run.
    int32_t patternEndCount = 0;
    int32_t vibratoSeed1 = -1, vibratoSeed2 = -1, vibratoSeed3 = -1;
    // The value the first row seeded the generator with (the calendar seconds, truncated to 32 bits);
    // 0 until a first row has seeded. The mixing thread's generator is seeded from it (mixingThreadSeed).
    uint32_t firstRowSeed = 0;

    ArrangementMode arrangement = ArrangementMode::Show;
    bool endReached = false;  // set when the arrangement reports its end
    bool endPending = false;  // plain mode: the end is reported when the song actually loops
    bool positionJumpInRow = false;  // a B effect came earlier in the current row
    // Written by mixSegment: the frame of the segment it last mixed at which the tick that reported the
    // arrangement's end (set `endReached`) began, so the frames before it are the song's last ones;
    // -1 when no end was reported during that segment.
    int32_t endFrameInSegment = -1;
    // Seconds of the calendar clock, for seeding the generator at the first row; null seeds it with 0.
    // The show's embedded song reads the platform's clock; offline renders give their own seed.
    int64_t (*calendarSeconds)() = nullptr;

    // Stand-ins that keep out-of-range positions inside allocated memory: a row at or past its pattern's
    // end plays as `phantomRow` (empty cells, rewritten at each row start); an order naming a pattern
    // the module lacks plays `missingPattern` (64 empty rows).
    std::array<NoteCell, CHANNEL_LIMIT> phantomRow{};
    Pattern missingPattern;

    std::vector<float> mixFrames;  // one segment of float stereo frames

    bool linearFrequencies() const { return (flags & 1) != 0; }
};

}  // namespace vesk
