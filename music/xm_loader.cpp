// The XM loader: header, order table, patterns unpacked into five-byte cells, instruments with their
// envelopes, and samples delta-decoded into 16-bit data with a guard sample for interpolation.
#include "music/xm_loader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "music/player.h"
#include "music/xm_format.h"

namespace vesk {

Sample emptySample{};
const Instrument emptyInstrument{};

void attachSampleData(Sample& sample) {
    sample.data = sample.storage.empty() ? nullptr : sample.storage.data();
    sample.mixStorage.assign(sample.storage.begin(), sample.storage.end());
    sample.mixData = sample.mixStorage.empty() ? nullptr : sample.mixStorage.data();
}

namespace {

// Instrument headers are 263 bytes in well-formed files; one claiming more than this and running
// past the end of the file is taken for a lie rather than a cut.
constexpr uint32_t MAX_INSTRUMENT_HEADER_BYTES = 0xFFFF;

std::string numbered(const char* what, int index) { return std::string(what) + " " + std::to_string(index); }

bool readSongHeader(Module& module, ByteReader& reader, int& headerPatternCount, std::string& reason) {
    reader.seek(xm::HEADER_SIZE_OFFSET);
    xm::SongHeaderFields header{};
    if (!reader.readStruct(header)) {
        reason = "file ends inside the song header";
        return false;
    }
    // The header runs from offset 60 for headerSize bytes and must hold its own fields; the order
    // table is the part of it after them (files written with a short header keep only the orders in
    // use, so the entries past it are 0, never the pattern data that follows).
    const uint32_t headerSize = header.headerSize.value();
    if (headerSize < sizeof header) {
        reason = "song header size " + std::to_string(headerSize) + " (20 at least)";
        return false;
    }
    if (uint64_t{xm::HEADER_SIZE_OFFSET} + headerSize > reader.size()) {
        reason = "file ends inside the song header (its size says " + std::to_string(headerSize) + " bytes)";
        return false;
    }
    module.songLength = static_cast<int16_t>(header.songLength.value());
    module.restartPosition = static_cast<int16_t>(header.restartPosition.value());
    module.channelCount = static_cast<int16_t>(header.channelCount.value());
    headerPatternCount = header.patternCount.value();
    module.instrumentCount = static_cast<int16_t>(header.instrumentCount.value());
    module.flags = static_cast<int16_t>(header.flags.value());
    module.defaultSpeed = static_cast<int16_t>(header.defaultSpeed.value());
    module.defaultBpm = static_cast<int16_t>(header.defaultBpm.value());
    const size_t orderBytes = std::min<size_t>(headerSize - sizeof header, module.orderTable.size());
    reader.read(module.orderTable.data(), orderBytes);

    // The player indexes the order table and its channel table with these; beyond them it cannot go.
    if (module.songLength < 1 || module.songLength > 256) {
        reason = "song length " + std::to_string(module.songLength) + " (1 to 256)";
        return false;
    }
    if (module.channelCount < 1 || module.channelCount > CHANNEL_LIMIT) {
        reason = std::to_string(module.channelCount) + " channels (1 to 32)";
        return false;
    }
    // Tempo 0 gives a tick no length; slow tempos from 1 up play (a tick of up to 2.5 s).
    if (module.defaultBpm < 1) {
        reason = "tempo " + std::to_string(module.defaultBpm);
        return false;
    }
    if (headerPatternCount > MAX_PATTERNS) {
        reason = std::to_string(headerPatternCount) + " patterns (256 at most)";
        return false;
    }
    if (module.instrumentCount < 0 || module.instrumentCount > xm::MAX_INSTRUMENT_NUMBER) {
        reason = std::to_string(module.instrumentCount) + " instruments (128 at most)";
        return false;
    }
    reader.seek(uint64_t{xm::HEADER_SIZE_OFFSET} + headerSize);
    return true;
}

// One cell of packed data; a cell cut short by the end of the packed data keeps 0 in the fields
// it lacks.
NoteCell decodeCell(ByteReader& packed) {
    NoteCell cell{};
    const uint8_t first = packed.u8();
    if (first & xm::PACKED_CELL) {
        if (first & 0x01) cell.note = packed.u8();
        if (first & 0x02) cell.instrument = packed.u8();
        if (first & 0x04) cell.volume = packed.u8();
        if (first & 0x08) cell.effect = packed.u8();
        if (first & 0x10) cell.param = packed.u8();
    } else {
        cell.note = first;
        cell.instrument = packed.u8();
        cell.volume = packed.u8();
        cell.effect = packed.u8();
        cell.param = packed.u8();
    }
    // 97 is the key-off. Notes 98..254 stay: they have no keymap entry and play nothing (pinned by
    // the notes-above-the-keymap test); 255 would read as our own key-off, so it is no note.
    if (cell.note == xm::FILE_KEY_OFF) {
        cell.note = KEY_OFF;
    } else if (cell.note == KEY_OFF) {
        cell.note = 0;
    }
    if (cell.instrument > xm::MAX_INSTRUMENT_NUMBER) cell.instrument = 0;
    return cell;
}

bool readPattern(Module& module, ByteReader& reader, int number, std::string& reason) {
    Pattern& pattern = module.patterns[static_cast<size_t>(number)];
    const std::string where = numbered("pattern", number);
    const size_t start = reader.position();
    xm::PatternHeader header{};
    if (!reader.readStruct(header)) {
        reason = where + ": file ends inside its header";
        return false;
    }
    // The header is as long as it says (a longer one carries fields we do not use; pinned by the
    // 272-byte header test). A shorter one would put the cell data inside the fields we read.
    const uint32_t headerLength = header.headerLength.value();
    if (headerLength < sizeof(xm::PatternHeader)) {
        reason = where + ": header length " + std::to_string(headerLength);
        return false;
    }
    if (uint64_t{start} + headerLength > reader.size()) {
        reason = where + ": header length " + std::to_string(headerLength) + " runs past the end of the file";
        return false;
    }
    reader.seek(uint64_t{start} + headerLength);
    pattern.rows = header.rows.value();
    if (pattern.rows < 1 || pattern.rows > MAX_PATTERN_ROWS) {
        reason = where + ": " + std::to_string(pattern.rows) + " rows (1 to 256)";
        return false;
    }
    const size_t cellCount = static_cast<size_t>(pattern.rows) * static_cast<size_t>(module.channelCount);
    pattern.cells.assign(cellCount, NoteCell{});
    const uint16_t packedBytes = header.packedBytes.value();
    if (packedBytes == 0) return true;

    // Cells are decoded only from the packed data: a pattern stored shorter than its rows (real files
    // do this) keeps empty cells after it, and the next header is read where the data ends.
    const uint8_t* data = reader.view(packedBytes);
    if (!data) {
        reason = where + ": file ends inside its cells";
        return false;
    }
    reader.skip(packedBytes);
    ByteReader packed(data, packedBytes);
    for (NoteCell& cell : pattern.cells) {
        if (packed.remaining() == 0) break;
        cell = decodeCell(packed);
    }
    return true;
}

void copyEnvelope(std::array<EnvelopePoint, ENVELOPE_POINTS>& points, const xm::FileEnvelopePoint* file) {
    for (int p = 0; p < ENVELOPE_POINTS; ++p) points[static_cast<size_t>(p)] = {file[p].x.value(), file[p].y.value()};
}

// Brings one envelope into the ranges the player indexes and computes with: at most 12 points with
// values 0..64; sustain and loop points among them (else that sustain or loop is off), a loop that
// does not start after its end, and ticks that never go back (else the envelope is off: it would
// slide between two points forever). Well-formed envelopes pass unchanged.
void fitEnvelope(std::array<EnvelopePoint, ENVELOPE_POINTS>& points, uint8_t& pointCount, uint8_t sustain,
                 uint8_t loopStart, uint8_t loopEnd, uint8_t& flags) {
    if (pointCount > ENVELOPE_POINTS) pointCount = ENVELOPE_POINTS;
    for (EnvelopePoint& point : points) point.y = std::min<uint16_t>(point.y, ENVELOPE_MAX_VALUE);
    if (pointCount < 2) {
        flags = 0;
        return;
    }
    for (int p = 1; p < pointCount; ++p) {
        if (points[static_cast<size_t>(p)].x < points[static_cast<size_t>(p - 1)].x) flags = 0;
    }
    if (sustain >= pointCount) flags = static_cast<uint8_t>(flags & ~ENVELOPE_SUSTAIN);
    if (loopStart >= pointCount || loopEnd >= pointCount || loopStart > loopEnd) {
        flags = static_cast<uint8_t>(flags & ~ENVELOPE_LOOP);
    }
}

void readInstrumentBody(Instrument& instrument, const xm::InstrumentBody& body) {
    std::memcpy(instrument.keymap.data(), body.keymap, sizeof body.keymap);
    copyEnvelope(instrument.volumeEnvelope, body.volumeEnvelope);
    copyEnvelope(instrument.panningEnvelope, body.panningEnvelope);
    instrument.volumePointCount = body.volumePointCount;
    instrument.panningPointCount = body.panningPointCount;
    instrument.volumeSustain = body.volumeSustain;
    instrument.volumeLoopStart = body.volumeLoopStart;
    instrument.volumeLoopEnd = body.volumeLoopEnd;
    instrument.panningSustain = body.panningSustain;
    instrument.panningLoopStart = body.panningLoopStart;
    instrument.panningLoopEnd = body.panningLoopEnd;
    instrument.volumeEnvelopeFlags = body.volumeEnvelopeFlags;
    instrument.panningEnvelopeFlags = body.panningEnvelopeFlags;
    instrument.vibratoType = body.vibratoType;
    instrument.vibratoSweep = body.vibratoSweep;
    instrument.vibratoDepth = body.vibratoDepth;
    instrument.vibratoRate = body.vibratoRate;
    // Doubled in 16 bits: a file value above 32767 wraps (pinned by the fadeout test).
    instrument.fadeout = static_cast<uint16_t>(body.fadeout.value() * 2);
    fitEnvelope(instrument.volumeEnvelope, instrument.volumePointCount, instrument.volumeSustain,
                instrument.volumeLoopStart, instrument.volumeLoopEnd, instrument.volumeEnvelopeFlags);
    fitEnvelope(instrument.panningEnvelope, instrument.panningPointCount, instrument.panningSustain,
                instrument.panningLoopStart, instrument.panningLoopEnd, instrument.panningEnvelopeFlags);
}

bool readSampleHeader(Sample& sample, ByteReader& reader, std::string& reason) {
    xm::SampleHeader header{};
    if (!reader.readStruct(header)) {
        reason = "file ends inside its header";
        return false;
    }
    sample.length = header.lengthBytes.value();
    sample.loopStart = header.loopStartBytes.value();
    sample.loopLength = header.loopLengthBytes.value();
    sample.volume = header.volume;
    sample.finetune = header.finetune;
    sample.loopMode = LOOP_NONE;
    sample.bits = 8;
    if (header.type & 0x01) sample.loopMode = LOOP_FORWARD;
    if (header.type & 0x02) sample.loopMode = LOOP_PINGPONG;  // wins when both bits are set
    if (header.type & 0x10) sample.bits = 16;
    if (sample.loopMode == LOOP_NONE) {
        sample.loopStart = 0;
        sample.loopLength = sample.length;
    }
    if (sample.bits == 16) {
        sample.length /= 2;
        sample.loopStart /= 2;
        sample.loopLength /= 2;
    }
    if (sample.loopLength == 0) {
        sample.loopStart = 0;
        sample.loopLength = sample.length;
        sample.loopMode = LOOP_NONE;
    }
    sample.panning = header.panning;
    sample.relativeNote = header.relativeNote;
    if (sample.length == 0) {
        sample.loopStart = 0;
        sample.loopLength = 0;
        sample.loopMode = LOOP_NONE;
    }
    return true;
}

// The mixer reads up to one value past the loop end, so a loop must end within the guard values.
// One that ends further out (a loop past the data, or data cut short by the end of the file) is cut
// at the last value; one that starts at or after it is no loop.
void fitLoopToData(Sample& sample) {
    if (sample.length == 0) {
        sample.loopStart = 0;
        sample.loopLength = 0;
        sample.loopMode = LOOP_NONE;
        return;
    }
    if (sample.loopMode == LOOP_NONE) {
        sample.loopStart = 0;
        sample.loopLength = sample.length;
        return;
    }
    if (uint64_t{sample.loopStart} + sample.loopLength <= uint64_t{sample.length} + GUARD_SAMPLES - 1) return;
    if (sample.loopStart >= sample.length) {
        sample.loopMode = LOOP_NONE;
        sample.loopStart = 0;
        sample.loopLength = sample.length;
    } else {
        sample.loopLength = sample.length - sample.loopStart;
    }
}

// Reads `length` values of 8 or 16 bits, widens them to 16 bits, undoes the delta coding and sets the
// guard value after the loop. Data cut short by the end of the file keeps the values present: the
// sample becomes that long (so a header asking for gigabytes allocates no more than the file holds).
// True when the data was cut short.
bool readSampleData(Sample& sample, ByteReader& reader) {
    if (sample.length == 0) return false;
    const uint64_t bytesPerValue = sample.bits / 8;
    const uint64_t wanted = uint64_t{sample.length} * bytesPerValue;
    const uint64_t present = std::min<uint64_t>(wanted, reader.remaining());
    const uint8_t* source = reader.view(static_cast<size_t>(present));
    reader.skip(present);
    sample.length = static_cast<uint32_t>(present / bytesPerValue);
    fitLoopToData(sample);
    sample.bits = 16;
    if (sample.length == 0) return present < wanted;
    sample.storage.assign(size_t{sample.length} + GUARD_SAMPLES, 0);
    int16_t* data = sample.storage.data();
    uint16_t sum = 0;  // 16-bit wrap-around running sum
    for (uint32_t i = 0; i < sample.length; ++i) {
        const uint16_t delta = bytesPerValue == 1 ? static_cast<uint16_t>(source[i] << 8)
                                                 : static_cast<uint16_t>(source[2 * i] | (source[2 * i + 1] << 8));
        sum = static_cast<uint16_t>(sum + delta);
        data[i] = static_cast<int16_t>(sum);
    }
    const uint32_t loopEnd = sample.loopEnd();
    if (sample.loopMode == LOOP_PINGPONG) data[loopEnd] = data[loopEnd - 1];
    if (sample.loopMode == LOOP_FORWARD) data[loopEnd] = data[sample.loopStart];
    attachSampleData(sample);
    return present < wanted;
}

// `dataCut` becomes true when the file ends inside this instrument's header or sample data.
bool readInstrument(Module& module, ByteReader& reader, int number, bool& dataCut, std::string& reason) {
    Instrument& instrument = module.instruments[static_cast<size_t>(number)];
    const std::string where = numbered("instrument", number + 1);
    const size_t start = reader.position();
    if (reader.remaining() < sizeof(Le32)) {
        reason = where + ": file ends inside its header";
        return false;
    }
    // The header is as long as it says, from its size field on: a shorter one than the fields we
    // know leaves the missing fields 0, and the sample headers start where it ends.
    const uint32_t headerSize = reader.u32();
    if (headerSize < sizeof(xm::InstrumentHead)) {
        reason = where + ": header size " + std::to_string(headerSize) + " (29 at least)";
        return false;
    }
    // A file cut inside a header of a plausible size keeps what it has up to the sample count (the
    // rest reads as 0, and no instrument follows); an absurd size past the end is a lie, refused.
    const bool cut = uint64_t{start} + headerSize > reader.size();
    if (cut && headerSize > MAX_INSTRUMENT_HEADER_BYTES) {
        reason = where + ": header size " + std::to_string(headerSize) + " runs past the end of the file";
        return false;
    }
    if (cut && reader.size() - start < sizeof(xm::InstrumentHead)) {
        reason = where + ": file ends inside its header";
        return false;
    }
    xm::InstrumentHeader header{};
    reader.seek(start);
    reader.read(&header, std::min<size_t>({headerSize, sizeof header, reader.remaining()}));
    reader.seek(uint64_t{start} + headerSize);
    dataCut = dataCut || cut;

    const int sampleCount = header.head.sampleCount.value();
    if (sampleCount > MAX_SAMPLES_PER_INSTRUMENT) {
        reason = where + ": " + std::to_string(sampleCount) + " samples (16 at most)";
        return false;
    }
    instrument.sampleCount = sampleCount;
    instrument.samples.fill(&emptySample);
    if (sampleCount == 0) return true;
    readInstrumentBody(instrument, header.body);

    std::vector<Sample*> samples;
    for (int s = 0; s < sampleCount; ++s) {
        module.sampleStore.push_back(std::make_unique<Sample>());
        Sample* sample = module.sampleStore.back().get();
        if (!readSampleHeader(*sample, reader, reason)) {
            reason = where + " sample " + std::to_string(s + 1) + ": " + reason;
            return false;
        }
        instrument.samples[static_cast<size_t>(s)] = sample;
        samples.push_back(sample);
    }
    for (Sample* sample : samples) dataCut = readSampleData(*sample, reader) || dataCut;
    return true;
}

}  // namespace

bool loadXm(Module& module, ModuleStream& stream, std::string& reason) {
    // The whole file comes through the stream once; everything after is parsed from memory through
    // the bounds-checked reader.
    stream.seek(0, 2);
    const int32_t fileBytes = stream.tell();
    stream.seek(0, 0);
    std::vector<uint8_t> file(fileBytes > 0 ? static_cast<size_t>(fileBytes) : 0);
    if (!file.empty()) stream.read(file.data(), fileBytes);
    ByteReader reader(file.data(), file.size());

    char signature[xm::SIGNATURE_BYTES];
    if (!reader.read(signature, sizeof signature) ||
        std::memcmp(signature, xm::SIGNATURE, xm::SIGNATURE_BYTES) != 0) {
        reason = "not an XM file (no \"Extended Module: \" signature)";
        return false;
    }
    module.tickHandler = processTick;
    module.initialGlobalVolume = 64;

    int headerPatternCount = 0;
    if (!readSongHeader(module, reader, headerPatternCount, reason)) return false;

    module.usedPatternCount =
        1 + *std::max_element(module.orderTable.begin(), module.orderTable.begin() + module.songLength);
    module.patternCount = std::max(headerPatternCount, module.usedPatternCount);
    module.patterns.assign(static_cast<size_t>(module.patternCount), Pattern{});
    for (int p = 0; p < headerPatternCount; ++p) {
        if (!readPattern(module, reader, p, reason)) return false;
    }
    // Patterns the order table names but the file lacks: 64 empty rows.
    for (int p = headerPatternCount; p < module.usedPatternCount; ++p) {
        Pattern& pattern = module.patterns[static_cast<size_t>(p)];
        pattern.rows = MISSING_PATTERN_ROWS;
        pattern.cells.assign(size_t{MISSING_PATTERN_ROWS} * static_cast<size_t>(module.channelCount), NoteCell{});
    }

    module.instruments.assign(static_cast<size_t>(module.instrumentCount), Instrument{});
    // A file cut short inside an instrument (as downloads and rips often are) plays what it has: the
    // instruments after the cut have no samples. A file that ends cleanly where its header promises
    // more instruments is refused.
    bool dataCut = false;
    for (int i = 0; i < module.instrumentCount; ++i) {
        if (dataCut) {
            module.instruments[static_cast<size_t>(i)].samples.fill(&emptySample);
            continue;
        }
        if (!readInstrument(module, reader, i, dataCut, reason)) return false;
    }
    return true;
}

Module* createModule(const char* type, std::string* reason) {
    auto* module = new Module();
    std::string why;
    bool loaded = false;
    {
        ModuleStream stream(type);
        if (!stream.isOpen()) {
            why = "the module source gave no file";
        } else {
            loaded = loadXm(*module, stream, why);
        }
    }  // closed here, whether the parse succeeded or not
    if (!loaded) {
        if (reason) *reason = why;
        destroyModule(module);
        return nullptr;
    }
    module->missingPattern.rows = MISSING_PATTERN_ROWS;
    module->missingPattern.cells.assign(size_t{MISSING_PATTERN_ROWS} * static_cast<size_t>(module->channelCount),
                                        NoteCell{});
    module->mixFrames.assign(size_t{SEGMENT_FRAMES} * 2, 0.0f);
    return module;
}

bool releaseModule(Module* /*module*/) { return true; }

void destroyModule(Module* module) { delete module; }

}  // namespace vesk
