// XM writing: header, packed patterns, instrument and sample headers, delta-coded sample data.
#include "music/xm_writer.h"

#include <cstring>

namespace vesk::xmw {

namespace {

// Serialises an XmSong description into the bytes of an XM file, all in memory and strictly front
// to back. writeXm drives the work: it appends the song header, then each pattern, then each
// instrument with its samples, to one ByteWriter. Cells and sample values are first encoded into
// separate buffers by encodeCells and sampleData, since a pattern's size field precedes its data.
// Optional fields replace computed values as they are written, without checks, so a header may
// disagree with the data behind it. Multi-byte numbers go out low byte first, because u32 builds
// on u16 and u16 on u8.
class ByteWriter {
public:
    void u8(uint8_t v) { bytes.push_back(v); }
    void u16(uint32_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // Fills exactly `width` bytes: longer text is cut, shorter text is padded with zeros and gets
    // no terminator when it fits exactly. The fixed header offsets rely on this.
    void text(const std::string& s, size_t width) {
        for (size_t i = 0; i < width; ++i) u8(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
    }
    void raw(const std::vector<uint8_t>& data) { bytes.insert(bytes.end(), data.begin(), data.end()); }
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> encodeCells(const XmPattern& pattern) {
    ByteWriter out;
    for (const Cell& c : pattern.cells) {
        if (pattern.unpacked) {
            out.u8(c.note);
            out.u8(c.instrument);
            out.u8(c.volume);
            out.u8(c.effect);
            out.u8(c.param);
            continue;
        }
        // Bit 7 marks a packed cell and bits 0 to 4 say which fields follow, in the order written
        // below. Note 49 with instrument 1 gives 0x83, 49, 1, while an empty cell is the single
        // byte 0x80.
        const uint8_t mask = static_cast<uint8_t>(0x80 | (c.note ? 1 : 0) | (c.instrument ? 2 : 0) |
                                                  (c.volume ? 4 : 0) | (c.effect ? 8 : 0) | (c.param ? 16 : 0));
        out.u8(mask);
        if (c.note) out.u8(c.note);
        if (c.instrument) out.u8(c.instrument);
        if (c.volume) out.u8(c.volume);
        if (c.effect) out.u8(c.effect);
        if (c.param) out.u8(c.param);
    }
    return out.bytes;
}

bool allEmpty(const XmPattern& pattern) {
    for (const Cell& c : pattern.cells) {
        if (c.note || c.instrument || c.volume || c.effect || c.param) return false;
    }
    return true;
}

// Writes 12 points, 48 bytes, whatever the envelope holds: missing points become (0, 0) and those
// past the twelfth are dropped. The fields after the envelopes would shift otherwise.
void writeEnvelopePoints(ByteWriter& out, const Envelope& envelope) {
    for (size_t i = 0; i < 12; ++i) {
        const auto point = i < envelope.points.size() ? envelope.points[i] : std::pair<uint16_t, uint16_t>{0, 0};
        out.u16(point.first);
        out.u16(point.second);
    }
}

uint8_t pointCount(const Envelope& envelope) {
    return envelope.pointCount ? *envelope.pointCount : static_cast<uint8_t>(envelope.points.size());
}

// Stores each value as its difference from the one before, starting from 0: 100, 300, -50 becomes
// 100, 200, -350. The casts wrap, so a jump too large for the width still decodes when the reader
// adds with the same wrap-around. Raw data bypasses the coding.
std::vector<uint8_t> sampleData(const XmSample& sample) {
    if (sample.rawData) return *sample.rawData;
    ByteWriter out;
    int previous = 0;
    for (int16_t value : sample.values) {
        if (sample.sixteenBit) {
            out.u16(static_cast<uint16_t>(value - previous));
        } else {
            out.u8(static_cast<uint8_t>(value - previous));
        }
        previous = value;
    }
    return out.bytes;
}

}  // namespace

// The cell count is fixed here from the current `channels`, so set that first; XmSong::cell also
// uses it to find a row.
int XmSong::addPattern(int rows) {
    XmPattern pattern;
    pattern.rows = rows;
    pattern.cells.assign(static_cast<size_t>(rows * channels), Cell{});
    patterns.push_back(pattern);
    return static_cast<int>(patterns.size()) - 1;
}

int XmSong::addInstrument(const XmSample& sample) {
    XmInstrument instrument;
    instrument.samples.push_back(sample);
    instruments.push_back(instrument);
    // The size after the push is the 1-based number, as 0 in a cell means no instrument.
    return static_cast<int>(instruments.size());
}

std::vector<uint8_t> writeXm(const XmSong& song) {
    ByteWriter out;
    out.text("Extended Module: ", 17);
    out.text("vesk fixture", 20);
    out.u8(0x1A);
    out.text("vesk xm writer", 20);
    out.u16(0x0104);
    // This size counts from its own field at offset 60: 4 bytes, eight 16-bit values and 256
    // orders make 276.
    out.u32(song.headerSize);
    out.u16(static_cast<uint32_t>(song.songLength ? *song.songLength : static_cast<int>(song.orders.size())));
    out.u16(0);  // restart position
    out.u16(static_cast<uint32_t>(song.channelCount ? *song.channelCount : song.channels));
    out.u16(static_cast<uint32_t>(song.patternCount ? *song.patternCount : static_cast<int>(song.patterns.size())));
    out.u16(static_cast<uint32_t>(song.instrumentCount ? *song.instrumentCount
                                                       : static_cast<int>(song.instruments.size())));
    out.u16(song.linear ? 1 : 0);
    out.u16(static_cast<uint32_t>(song.speed));
    out.u16(static_cast<uint32_t>(song.bpm));
    for (size_t i = 0; i < 256; ++i) out.u8(i < song.orders.size() ? song.orders[i] : 0);
    // A header size other than 276 moves where the patterns start: pad or cut to match.
    out.bytes.resize(60 + song.headerSize, 0);

    for (const XmPattern& pattern : song.patterns) {
        // Raw data wins even over empty cells; an all-empty pattern stores no data, also when
        // `unpacked` is set.
        std::vector<uint8_t> data = pattern.rawData ? *pattern.rawData : allEmpty(pattern) ? std::vector<uint8_t>{}
                                                                                           : encodeCells(pattern);
        out.u32(pattern.headerLength);
        out.u8(0);
        out.u16(static_cast<uint32_t>(pattern.rows));
        out.u16(pattern.packedBytes ? *pattern.packedBytes : static_cast<uint32_t>(data.size()));
        // The fields above take 9 bytes. A larger length is padded with zeros, while a smaller one
        // changes only the stored number.
        for (uint32_t extra = 9; extra < pattern.headerLength; ++extra) out.u8(0);
        out.raw(data);
    }

    for (const XmInstrument& instrument : song.instruments) {
        const bool hasSamples = !instrument.samples.empty();
        const uint32_t headerSize = instrument.headerSize ? *instrument.headerSize : hasSamples ? 263u : 29u;
        // Taken before the size field is written, because the header size includes that field.
        const size_t start = out.bytes.size();
        out.u32(headerSize);
        out.text("instrument", 22);
        out.u8(0);
        out.u16(static_cast<uint32_t>(instrument.samples.size()));
        if (hasSamples) {
            out.u32(40);
            for (size_t n = 0; n < 96; ++n) out.u8(n < instrument.keymap.size() ? instrument.keymap[n] : 0);
            writeEnvelopePoints(out, instrument.volumeEnvelope);
            writeEnvelopePoints(out, instrument.panningEnvelope);
            out.u8(pointCount(instrument.volumeEnvelope));
            out.u8(pointCount(instrument.panningEnvelope));
            out.u8(instrument.volumeEnvelope.sustain);
            out.u8(instrument.volumeEnvelope.loopStart);
            out.u8(instrument.volumeEnvelope.loopEnd);
            out.u8(instrument.panningEnvelope.sustain);
            out.u8(instrument.panningEnvelope.loopStart);
            out.u8(instrument.panningEnvelope.loopEnd);
            out.u8(instrument.volumeEnvelope.flags);
            out.u8(instrument.panningEnvelope.flags);
            out.u8(instrument.vibratoType);
            out.u8(instrument.vibratoSweep);
            out.u8(instrument.vibratoDepth);
            out.u8(instrument.vibratoRate);
            out.u16(instrument.fadeout);
        }
        // The header runs to `headerSize` bytes from its start (padded, or cut when it lies short).
        out.bytes.resize(start + headerSize, 0);

        for (const XmSample& sample : instrument.samples) {
            const uint32_t bytesPerValue = sample.sixteenBit ? 2 : 1;
            // Lengths and loop points are stored in bytes, so 100 sixteen-bit values give 200.
            // Replacing the data through `rawData` does not alter this number; set `lengthBytes`
            // too if they should match.
            out.u32(sample.lengthBytes ? *sample.lengthBytes : static_cast<uint32_t>(sample.values.size()) * bytesPerValue);
            out.u32(sample.loopStartBytes ? *sample.loopStartBytes : sample.loopStart * bytesPerValue);
            out.u32(sample.loopLengthBytes ? *sample.loopLengthBytes : sample.loopLength * bytesPerValue);
            out.u8(sample.volume);
            out.u8(static_cast<uint8_t>(sample.finetune));
            out.u8(static_cast<uint8_t>(sample.loopType | (sample.sixteenBit ? 0x10 : 0)));
            out.u8(sample.panning);
            out.u8(static_cast<uint8_t>(sample.relativeNote));
            out.u8(0);
            out.text("sample", 22);
        }
        // Sample data follows only after all of the instrument's sample headers, in the same
        // order.
        for (const XmSample& sample : instrument.samples) out.raw(sampleData(sample));
    }
    return out.bytes;
}

// `period` must not be 0. The high part comes first and an odd period makes it the shorter one:
// period 5 gives two high values, then three low.
XmSample squareSample(int count, int period, int16_t amplitude, bool sixteenBit) {
    XmSample sample;
    sample.sixteenBit = sixteenBit;
    for (int i = 0; i < count; ++i) {
        sample.values.push_back(static_cast<int16_t>((i % period) < period / 2 ? amplitude : -amplitude));
    }
    return sample;
}

XmSample constantSample(int count, int16_t value, bool sixteenBit) {
    XmSample sample;
    sample.sixteenBit = sixteenBit;
    sample.values.assign(static_cast<size_t>(count), value);
    return sample;
}

}  // namespace vesk::xmw
