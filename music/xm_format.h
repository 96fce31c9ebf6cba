// The on-disk layout of an XM (0x0104) file: the records the loader reads, field by field.
// Sizes are fixed by the format and checked at compile time.
#pragma once

#include <cstdint>

#include "music/byte_reader.h"

namespace vesk::xm {

constexpr char SIGNATURE[] = "Extended Module: ";
constexpr int SIGNATURE_BYTES = 17;
constexpr uint32_t HEADER_SIZE_OFFSET = 60;  // the header size field; the header is counted from here
constexpr uint8_t PACKED_CELL = 0x80;        // cell byte: the low five bits say which fields follow
constexpr uint8_t FILE_KEY_OFF = 97;
constexpr int MAX_INSTRUMENT_NUMBER = 128;

#pragma pack(push, 1)

// At offset 60: the fixed fields. The order table follows them up to the header's end (256 entries
// in a full header).
struct SongHeaderFields {
    Le32 headerSize;       // counted from offset 60; the first pattern starts at 60 + headerSize
    Le16 songLength;       // order entries in use
    Le16 restartPosition;
    Le16 channelCount;
    Le16 patternCount;
    Le16 instrumentCount;
    Le16 flags;            // bit 0: linear frequency table
    Le16 defaultSpeed;     // ticks per row
    Le16 defaultBpm;
};
static_assert(sizeof(SongHeaderFields) == 20, "song header fields");

// Before every pattern's packed data.
struct PatternHeader {
    Le32 headerLength;  // 9 in every well-formed file
    uint8_t packingType;
    Le16 rows;
    Le16 packedBytes;   // 0: the pattern is empty and no data follows
};
static_assert(sizeof(PatternHeader) == 9, "pattern header fields");

// An instrument header up to its sample count.
struct InstrumentHead {
    Le32 headerSize;  // counted from this field; sample headers start where it ends
    char name[22];
    uint8_t type;
    Le16 sampleCount;
};
static_assert(sizeof(InstrumentHead) == 29, "instrument head fields");

struct FileEnvelopePoint {
    Le16 x;
    Le16 y;
};

// Follows InstrumentHead when the instrument has samples.
struct InstrumentBody {
    Le32 sampleHeaderSize;  // every sample header is taken to be 40 bytes
    uint8_t keymap[96];
    FileEnvelopePoint volumeEnvelope[12];
    FileEnvelopePoint panningEnvelope[12];
    uint8_t volumePointCount, panningPointCount;
    uint8_t volumeSustain, volumeLoopStart, volumeLoopEnd;
    uint8_t panningSustain, panningLoopStart, panningLoopEnd;
    uint8_t volumeEnvelopeFlags, panningEnvelopeFlags;
    uint8_t vibratoType, vibratoSweep, vibratoDepth, vibratoRate;
    Le16 fadeout;
};
static_assert(sizeof(InstrumentBody) == 4 + 96 + 48 + 48 + 16, "instrument body fields");

// Every instrument header field we know; a header may be longer (the rest is skipped) or shorter
// (the fields it lacks read as 0).
struct InstrumentHeader {
    InstrumentHead head;
    InstrumentBody body;
};
static_assert(sizeof(InstrumentHeader) == 29 + 212, "instrument header fields");

struct SampleHeader {
    Le32 lengthBytes;
    Le32 loopStartBytes;
    Le32 loopLengthBytes;
    uint8_t volume;
    int8_t finetune;
    uint8_t type;  // bit 0 forward loop, bit 1 ping-pong loop, bit 4 16-bit data
    uint8_t panning;
    int8_t relativeNote;
    uint8_t reserved;
    char name[22];
};
static_assert(sizeof(SampleHeader) == 40, "sample header fields");

#pragma pack(pop)

}  // namespace vesk::xm
