// Writes XM files from a plain description: song settings, an order table, patterns as rows of cells,
// instruments with their samples and envelopes. For test fixtures and the song generator; every raw
// header value can be overridden to build malformed files on purpose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vesk::xmw {

constexpr uint8_t KEY_OFF_NOTE = 97;  // as the file writes it

// A note number as the file writes it: 1 = C-0 ... 49 = C-4 ... 96 = B-7.
constexpr uint8_t note(int octave, int semitone) { return static_cast<uint8_t>(1 + octave * 12 + semitone); }
constexpr uint8_t C4 = 49;

struct Cell {
    uint8_t note = 0;
    uint8_t instrument = 0;
    uint8_t volume = 0;
    uint8_t effect = 0;
    uint8_t param = 0;
};

struct XmPattern {
    int rows = 64;
    std::vector<Cell> cells;  // rows × channels, row-major; filled by XmSong::addPattern
    // Raw overrides for malformed files.
    uint32_t headerLength = 9;
    std::optional<uint16_t> packedBytes;  // default: the encoded size (0 for an all-empty pattern)
    std::optional<std::vector<uint8_t>> rawData;  // replaces the encoded cells
    bool unpacked = false;  // write every cell as five plain bytes

    Cell& at(int row, int channel, int channels) { return cells[static_cast<size_t>(row * channels + channel)]; }
};

struct Envelope {
    std::vector<std::pair<uint16_t, uint16_t>> points;  // (tick, value)
    uint8_t sustain = 0, loopStart = 0, loopEnd = 0;
    uint8_t flags = 0;  // 1 on, 2 sustain, 4 loop
    std::optional<uint8_t> pointCount;  // default: points.size()
};

struct XmSample {
    std::vector<int16_t> values;  // plain (not delta-coded) values; 8-bit samples use the low byte range
    bool sixteenBit = false;
    uint8_t loopType = 0;  // 0 none, 1 forward, 2 ping-pong (bits as the file stores them)
    uint32_t loopStart = 0, loopLength = 0;  // in samples
    uint8_t volume = 64;
    int8_t finetune = 0;
    uint8_t panning = 128;
    int8_t relativeNote = 0;
    std::optional<uint32_t> lengthBytes, loopStartBytes, loopLengthBytes;  // raw overrides
    std::optional<std::vector<uint8_t>> rawData;  // replaces the delta-coded data
};

struct XmInstrument {
    std::vector<XmSample> samples;
    std::vector<uint8_t> keymap;  // 96 entries; default all 0 (first sample)
    Envelope volumeEnvelope, panningEnvelope;
    uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
    uint16_t fadeout = 0;  // the file's value (the loader doubles it)
    std::optional<uint32_t> headerSize;  // default: 263 with samples, 29 without
};

struct XmSong {
    int channels = 1;
    bool linear = true;
    int speed = 6;
    int bpm = 125;
    std::vector<uint8_t> orders{0};
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
    // Raw overrides for malformed files.
    std::optional<int> songLength, channelCount, patternCount, instrumentCount;
    uint32_t headerSize = 276;

    // A pattern of `rows` empty rows; returns its index.
    int addPattern(int rows);
    Cell& cell(int pattern, int row, int channel) {
        return patterns[static_cast<size_t>(pattern)].at(row, channel, channels);
    }
    // An instrument of one sample; returns its 1-based number as cells use it.
    int addInstrument(const XmSample& sample);
};

std::vector<uint8_t> writeXm(const XmSong& song);

// Handy samples: `count` values of a square wave of period `period` at `amplitude`.
XmSample squareSample(int count, int period, int16_t amplitude, bool sixteenBit = true);
// `count` values all equal to `value`.
XmSample constantSample(int count, int16_t value, bool sixteenBit = true);

}  // namespace vesk::xmw
