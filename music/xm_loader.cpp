// The XM loader: header, order table, patterns unpacked into five-byte cells, instruments with their
// envelopes, and samples delta-decoded into 16-bit data with a guard sample for interpolation.
#include "music/xm_loader.h"

#include <algorithm>
#include <cstring>
#include <ctime>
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

int64_t systemCalendarSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

std::string numbered(const char* what, int index) { return std::string(what) + " " + std::to_string(index); }

bool readSongHeader(Module& module, ByteReader& reader, int& headerPatternCount, std::string& reason) {
    reader.seek(xm::HEADER_SIZE_OFFSET);
    xm::SongHeader header{};
    if (!reader.readStruct(header)) {
        reason = "file ends inside the song header";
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
    std::memcpy(module.orderTable.data(), header.orderTable, sizeof header.orderTable);

    // The player indexes the order table and its channel table with these; beyond them it cannot go.
    if (module.songLength < 1 || module.songLength > 256) {
        reason = "song length " + std::to_string(module.songLength) + " (1 to 256)";
        return false;
    }
    if (module.channelCount < 1 || module.channelCount > CHANNEL_LIMIT) {
        reason = std::to_string(module.channelCount) + " channels (1 to 32)";
        return false;
    }
    if (module.defaultBpm < 1) {
        reason = "tempo " + std::to_string(module.defaultBpm);
        return false;
    }
    if (module.instrumentCount < 0) {
        reason = std::to_string(module.instrumentCount) + " instruments";
        return false;
    }
    reader.seek(uint64_t{xm::HEADER_SIZE_OFFSET} + header.headerSize.value());
    return true;
}

bool readPattern(Module& module, ByteReader& reader, int number, std::string& reason) {
    Pattern& pattern = module.patterns[static_cast<size_t>(number)];
    xm::PatternHeader header{};
    if (!reader.readStruct(header)) {
        reason = numbered("pattern", number) + ": file ends inside its header";
        return false;
    }
    // A longer header than the nine bytes known here carries nothing we use: skip it. A shorter one
    // would put the cell data inside the header.
    if (header.headerLength.value() < sizeof(xm::PatternHeader)) {
        reason = numbered("pattern", number) + ": header length " + std::to_string(header.headerLength.value());
        return false;
    }
    reader.skip(header.headerLength.value() - sizeof(xm::PatternHeader));
    pattern.rows = header.rows.value();
    if (pattern.rows == 0) {
        reason = numbered("pattern", number) + ": 0 rows";
        return false;
    }
    const size_t cellCount = static_cast<size_t>(pattern.rows) * static_cast<size_t>(module.channelCount);
    pattern.cells.assign(cellCount, NoteCell{});
    if (header.packedBytes.value() == 0) return true;

    // Exactly rows × channels cells are decoded; the packed size does not bound the decoding.
    for (NoteCell& cell : pattern.cells) {
        const uint8_t first = reader.u8();
        if (first & xm::PACKED_CELL) {
            if (first & 0x01) cell.note = reader.u8();
            if (first & 0x02) cell.instrument = reader.u8();
            if (first & 0x04) cell.volume = reader.u8();
            if (first & 0x08) cell.effect = reader.u8();
            if (first & 0x10) cell.param = reader.u8();
        } else {
            cell.note = first;
            cell.instrument = reader.u8();
            cell.volume = reader.u8();
            cell.effect = reader.u8();
            cell.param = reader.u8();
        }
        if (cell.note == xm::FILE_KEY_OFF) cell.note = KEY_OFF;
        if (cell.instrument > xm::MAX_INSTRUMENT_NUMBER) cell.instrument = 0;
    }
    if (reader.ranShort()) {
        reason = numbered("pattern", number) + ": file ends inside its cells";
        return false;
    }
    return true;
}

void copyEnvelope(std::array<EnvelopePoint, ENVELOPE_POINTS>& points, const xm::FileEnvelopePoint* file) {
    for (int p = 0; p < ENVELOPE_POINTS; ++p) points[static_cast<size_t>(p)] = {file[p].x.value(), file[p].y.value()};
}

// An envelope that is on must have its points inside the table and its loop start among them (the
// loop jumps to that point and reads the one after it).
bool checkEnvelope(uint8_t flags, uint8_t pointCount, uint8_t loopStart, const char* name, std::string& reason) {
    if (!(flags & ENVELOPE_ON)) return true;
    if (pointCount > ENVELOPE_POINTS) {
        reason = std::string(name) + " envelope has " + std::to_string(pointCount) + " points (12 at most)";
        return false;
    }
    if ((flags & ENVELOPE_LOOP) && loopStart + 1 >= pointCount) {
        reason = std::string(name) + " envelope loop starts at point " + std::to_string(loopStart) + " of " +
                 std::to_string(pointCount);
        return false;
    }
    return true;
}

bool readInstrumentBody(Instrument& instrument, ByteReader& reader, std::string& reason) {
    xm::InstrumentBody body{};
    if (!reader.readStruct(body)) {
        reason = "file ends inside its header";
        return false;
    }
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
    if (instrument.volumePointCount < 2) instrument.volumeEnvelopeFlags = 0;
    if (instrument.panningPointCount < 2) instrument.panningEnvelopeFlags = 0;
    return checkEnvelope(instrument.volumeEnvelopeFlags, instrument.volumePointCount, instrument.volumeLoopStart,
                         "volume", reason) &&
           checkEnvelope(instrument.panningEnvelopeFlags, instrument.panningPointCount,
                         instrument.panningLoopStart, "panning", reason);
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
    // The mixer reads up to one value past the loop end, so the loop must end within the guard.
    if (sample.length == 0) {
        sample.loopStart = 0;
        sample.loopLength = 0;
        sample.loopMode = LOOP_NONE;
    } else if (uint64_t{sample.loopStart} + sample.loopLength > uint64_t{sample.length} + GUARD_SAMPLES - 1) {
        reason = "loop ends at " + std::to_string(uint64_t{sample.loopStart} + sample.loopLength) +
                 ", past the sample's " + std::to_string(sample.length) + " values";
        return false;
    }
    return true;
}

// Reads `length` values of 8 or 16 bits, widens them to 16 bits, undoes the delta coding and sets the
// guard value after the loop.
bool readSampleData(Sample& sample, ByteReader& reader, std::string& reason) {
    if (sample.length == 0) return true;
    const uint64_t bytes = uint64_t{sample.length} * sample.bits / 8;
    const uint8_t* source = reader.view(bytes);
    if (!source) {
        reason = "sample data runs past the end of the file";
        return false;
    }
    reader.skip(bytes);
    sample.storage.assign(size_t{sample.length} + GUARD_SAMPLES, 0);
    int16_t* data = sample.storage.data();
    uint16_t sum = 0;  // 16-bit wrap-around running sum
    for (uint32_t i = 0; i < sample.length; ++i) {
        const uint16_t delta = sample.bits == 8 ? static_cast<uint16_t>(source[i] << 8)
                                                : static_cast<uint16_t>(source[2 * i] | (source[2 * i + 1] << 8));
        sum = static_cast<uint16_t>(sum + delta);
        data[i] = static_cast<int16_t>(sum);
    }
    sample.bits = 16;
    const uint32_t loopEnd = sample.loopEnd();
    if (sample.loopMode == LOOP_PINGPONG) data[loopEnd] = data[loopEnd - 1];
    if (sample.loopMode == LOOP_FORWARD) data[loopEnd] = data[sample.loopStart];
    attachSampleData(sample);
    return true;
}

bool readInstrument(Module& module, ByteReader& reader, int number, std::string& reason) {
    Instrument& instrument = module.instruments[static_cast<size_t>(number)];
    const std::string where = numbered("instrument", number + 1);
    const size_t start = reader.position();
    xm::InstrumentHead head{};
    if (!reader.readStruct(head)) {
        reason = where + ": file ends inside its header";
        return false;
    }
    const uint64_t headerEnd = uint64_t{start} + head.headerSize.value();
    const int sampleCount = head.sampleCount.value();
    if (sampleCount > MAX_SAMPLES_PER_INSTRUMENT) {
        reason = where + ": " + std::to_string(sampleCount) + " samples (16 at most)";
        return false;
    }
    instrument.sampleCount = sampleCount;
    instrument.samples.fill(&emptySample);
    if (sampleCount == 0) {
        reader.seek(headerEnd);
        return true;
    }
    if (!readInstrumentBody(instrument, reader, reason)) {
        reason = where + ": " + reason;
        return false;
    }
    reader.seek(headerEnd);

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
    for (int s = 0; s < sampleCount; ++s) {
        if (!readSampleData(*samples[static_cast<size_t>(s)], reader, reason)) {
            reason = where + " sample " + std::to_string(s + 1) + ": " + reason;
            return false;
        }
    }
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
    for (int i = 0; i < module.instrumentCount; ++i) {
        if (!readInstrument(module, reader, i, reason)) return false;
    }
    return true;
}

Module* createModule(const char* type, std::string* reason) {
    auto* module = new Module();
    module->calendarSeconds = systemCalendarSeconds;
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
